#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The host watcher needs an event dispatcher and the grid is a widget; the tests run offscreen.
class FoldersTestsApplication final : public ::testing::Environment {
public:
    void SetUp() override { application_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        application_.reset();
    }

private:
    int argc_ = 1;
    char name_[24] = "wrenfold_folders_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new FoldersTestsApplication);

} // namespace
