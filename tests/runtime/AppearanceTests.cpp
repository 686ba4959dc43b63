#include "runtime/RuntimeTestDesktop.h"

#include <gtest/gtest.h>

namespace wrenfold::testing {
namespace {

struct AppearanceTests : RuntimeTest {
    platform::Pid finder = 0;
    int finderCalls = 0;

    void SetUp() override {
        platform.environment.set("VUZE_CHIP_PROBE", "1");
        finder = launch("com.apple.finder");
        open(finder, "Documents");
        desktop.activateApplication(finder);
        started();
        run(5.0);
    }

    // Picks the first window titled `title`.
    AppRuntime::AppearanceFinder titled(std::string title) {
        return [this, title](const VuzeSnapshot& snapshot) -> std::optional<WindowID> {
            ++finderCalls;
            for (const auto& id : snapshot.orderedWindowIDs) {
                const auto record = snapshot.windows.find(id);
                if (record != snapshot.windows.end() && record->second.title == title)
                    return id;
            }
            return std::nullopt;
        };
    }

    bool logged(const std::string& text) const { return platform.log.count(text) > 0; }
};

TEST_F(AppearanceTests, AWindowAlreadyThereIsActivatedAtOnce) {
    runtime->activateWhenWindowAppears(titled("Documents"), 6.0);
    EXPECT_FALSE(runtime->appearance().isWaiting());
    EXPECT_EQ(runtime->intentPipeline().feedbackState().entriesByWindowID.size(), 1u);
    EXPECT_TRUE(logged("appear-activate immediate windowID=cgw-"));
}

TEST_F(AppearanceTests, AWindowThatAppearsLaterIsActivatedFromTheFirstSnapshotShowingIt) {
    runtime->activateWhenWindowAppears(titled("Trash"), 6.0);
    EXPECT_TRUE(runtime->appearance().isWaiting());
    run(2.0);
    const auto trash = open(finder, "Trash");
    run(1.0);
    EXPECT_FALSE(runtime->appearance().isWaiting());
    ASSERT_NE(feedback(trash), nullptr);
    EXPECT_EQ(feedback(trash)->action, UserIntentAction::activate);
    EXPECT_TRUE(logged("appear-activate found windowID=" + id(trash).rawValue + " afterMs=2"));
}

TEST_F(AppearanceTests, AWaitIsDroppedAtItsTimeOutAndANewRequestReplacesIt) {
    runtime->activateWhenWindowAppears(titled("Trash"), 6.0);
    run(1.0);
    runtime->activateWhenWindowAppears(titled("Downloads"), 6.0);
    run(5.5); // the first time-out passes without effect
    EXPECT_TRUE(runtime->appearance().isWaiting());
    EXPECT_FALSE(logged("appear-activate dropped"));
    run(1.0);
    EXPECT_FALSE(runtime->appearance().isWaiting());
    EXPECT_TRUE(logged("appear-activate dropped after 6000ms"));

    // Later snapshots run no finder.
    const int calls = finderCalls;
    open(finder, "Downloads");
    run(1.0);
    EXPECT_EQ(finderCalls, calls);
}

TEST_F(AppearanceTests, ShutdownEndsTheWait) {
    runtime->activateWhenWindowAppears(titled("Trash"), 6.0);
    runtime->shutdown();
    EXPECT_FALSE(runtime->appearance().isWaiting());
    run(7.0);
    EXPECT_FALSE(logged("appear-activate dropped"));
}

} // namespace
} // namespace wrenfold::testing
