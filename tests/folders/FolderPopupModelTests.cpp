#include "folders/FolderPopupModel.h"

#include "platform/DispatchQueue.h"
#include "platform/host/InotifyDirectoryEvents.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <fstream>

namespace wrenfold {
namespace {

namespace fs = std::filesystem;

class FolderPopupModelTest : public ::testing::Test {
protected:
    std::unique_ptr<FolderPopupModel>
    make(std::optional<std::vector<FolderContentsLoader::Entry>> initial = {}) {
        auto model = std::make_unique<FolderPopupModel>(
            FolderPopupModel::Services{
                .directoryEvents = &events,
                .scheduler = platform.scheduler,
                .reloadQueue = platform.queues.make(std::string(FolderPopupModel::kReloadQueueLabel),
                                                    platform::QueueKind::serial,
                                                    platform::QualityOfService::userInitiated)},
            FolderSortOrder::name, std::move(initial));
        QObject::connect(model.get(), &FolderPopupModel::entriesChanged, [this] { ++published; });
        return model;
    }
    void touch(const fs::path& file) { std::ofstream(file) << "x"; }
    void settle(platform::TimeInterval seconds = 0.31) {
        events.readPending();
        platform.settle();
        platform.scheduler.advance(seconds);
        platform.settle();
    }
    static std::vector<std::string> names(const FolderPopupModel& model) {
        std::vector<std::string> result;
        for (const auto& entry : model.entries())
            result.push_back(entry.name);
        return result;
    }

    testing::TestPlatform platform;
    testing::TempDir tree;
    platform::InotifyDirectoryEvents events{platform.scheduler};
    int published = 0;
};

TEST_F(FolderPopupModelTest, InitialEntriesShowAtOnceAndAnEqualListingPublishesNothing) {
    touch(tree / "b");
    touch(tree / "a");
    auto listed =
        FolderContentsLoader::sorted(*FolderContentsLoader::listEntries(tree.path()), FolderSortOrder::name);
    auto model = make(listed);
    EXPECT_TRUE(model->didFirstLoad());
    EXPECT_EQ(names(*model), (std::vector<std::string>{"a", "b"}));
    model->load(tree.path());
    settle();
    EXPECT_EQ(published, 0);

    touch(tree / "c"); // the watcher brings the change
    settle();
    EXPECT_EQ(names(*model), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(published, 1);
}

TEST_F(FolderPopupModelTest, OnlyTheFolderShownLastIsApplied) {
    fs::create_directory(tree / "sub");
    touch(tree / "sub" / "inner");
    touch(tree / "top");
    auto model = make();
    EXPECT_FALSE(model->didFirstLoad());
    model->load(tree.path());
    model->load(tree / "sub"); // drilled down before the first listing landed
    settle();
    EXPECT_EQ(names(*model), std::vector<std::string>{"inner"});
    EXPECT_EQ(published, 1);
    EXPECT_TRUE(model->didFirstLoad());
}

TEST_F(FolderPopupModelTest, AFolderThatCannotBeListedShowsAnEmptyFailedStateUntilItCanBe) {
    touch(tree / "a");
    auto model = make();
    model->load(tree.path());
    settle();
    ASSERT_EQ(model->entries().size(), 1u);

    model->load(tree / "a"); // not a folder
    settle();
    EXPECT_TRUE(model->entries().empty());
    EXPECT_TRUE(model->loadFailed());
    EXPECT_TRUE(model->didFirstLoad());

    fs::create_directory(tree / "empty");
    model->load(tree / "empty");
    settle();
    EXPECT_FALSE(model->loadFailed());
    EXPECT_TRUE(model->entries().empty());
}

TEST_F(FolderPopupModelTest, AListingThatLandsAfterThePopUpWentChangesNothing) {
    auto model = make();
    model->load(tree.path());
    model->stopWatching();
    touch(tree / "late");
    model.reset();
    settle();
    EXPECT_EQ(published, 0);
}

} // namespace
} // namespace wrenfold
