#include "runtime/IntentExecution.h"
#include "runtime/RuntimeTestDesktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenfold::testing {
namespace {

using AppRuntimeTests = RuntimeTest;

TEST_F(AppRuntimeTests, ToggleMinimizesTheFrontWindowAndClearsThePredictionOnceTheTrackerConfirms) {
    openEditor();
    startedRuntime();
    ASSERT_EQ(recordedStatus(front), WindowStatus::active);

    runtime->performIntent(UserIntentAction::toggle, id(front));

    // The chip answers before the system has done anything.
    ASSERT_NE(optimistic(front), nullptr);
    EXPECT_EQ(optimistic(front)->status, WindowStatus::minimized);
    ASSERT_NE(feedback(front), nullptr);
    EXPECT_EQ(feedback(front)->action, UserIntentAction::minimize);
    EXPECT_EQ(feedback(front)->phase, IntentFeedbackState::FeedbackPhase::pending);
    EXPECT_FALSE(desktop.window(front)->minimized);
    EXPECT_EQ(pendingActions(), 1u);

    run(1.0);
    EXPECT_TRUE(desktop.window(front)->minimized);
    EXPECT_EQ(recordedStatus(front), WindowStatus::minimized);
    EXPECT_EQ(optimistic(front), nullptr);
    EXPECT_EQ(runtime->debugState().feedbackEntriesByWindowID(),
              runtime->intentPipeline().feedbackState().entriesByWindowID);

    // Once nothing is pending the feedback timer stops.
    run(5.0);
    EXPECT_TRUE(runtime->intentPipeline().feedbackState().entriesByWindowID.empty());
    EXPECT_FALSE(runtime->intents().hasFeedbackTimer());
}

TEST_F(AppRuntimeTests, ConstructionStartsNothingAndStartingTwiceSubscribesOnce) {
    openEditor();
    make();
    platform.settle();
    EXPECT_FALSE(runtime->isStarted());
    EXPECT_FALSE(runtime->tracker().isStarted());
    EXPECT_TRUE(runtime->snapshot().isEmpty());
    EXPECT_EQ(runtime->debugState().observationStatusText(), "正在启动");

    int publications = 0;
    QObject::connect(runtime.get(), &AppRuntime::snapshotChanged, [&] { ++publications; });
    runtime->start();
    runtime->start();
    EXPECT_TRUE(runtime->hasRequiredPermissions());
    platform.settle();
    EXPECT_TRUE(runtime->tracker().isStarted());
    run(5.0);
    EXPECT_FALSE(runtime->snapshot().isEmpty());
    const int afterSettling = publications;

    // An unchanged inventory republishes nothing.
    runtime->applySnapshot(runtime->snapshot());
    EXPECT_EQ(publications, afterSettling);
}

// The runtime and the tracker share one copy of the records: a change the tracker makes reaches the
// runtime's readers only on the runtime's own turn after it.
TEST_F(AppRuntimeTests, ATrackerChangeReachesTheSharedRecordsOnTheRuntimesNextTurn) {
    openEditor();
    startedRuntime();
    std::vector<std::string> publishedAtTheChange;
    std::vector<std::string> newestAtTheChange;
    QObject::connect(&runtime->tracker(), &AppTracker::snapshotChanged, [&] {
        publishedAtTheChange.push_back(runtime->snapshot().windows.at(id(front)).title);
        newestAtTheChange.push_back(runtime->tracker().snapshot().windows.at(id(front)).title);
    });
    int publications = 0;
    QObject::connect(runtime.get(), &AppRuntime::snapshotChanged, [&] { ++publications; });

    desktop.setTitle(front, "Draft 2");
    platform.settle();
    EXPECT_EQ(publishedAtTheChange, std::vector<std::string>{"Draft"});
    EXPECT_EQ(newestAtTheChange, std::vector<std::string>{"Draft 2"});
    EXPECT_EQ(publications, 1);
    EXPECT_EQ(runtime->snapshot().windows.at(id(front)).title, "Draft 2");
    EXPECT_EQ(&runtime->snapshot(), &runtime->tracker().published());
}

TEST_F(AppRuntimeTests, ObservationStatusIsComputedOnceAfterEachStart) {
    openEditor();
    make();
    runtime->start();
    platform.clock.advance(0.25);
    platform.settle();
    EXPECT_EQ(runtime->debugState().observationStatusText(), "实时 250ms");

    runtime->shutdown();
    EXPECT_FALSE(runtime->tracker().isStarted());
    trusted = false;
    runtime->start();
    platform.settle();
    EXPECT_FALSE(runtime->hasRequiredPermissions());
    EXPECT_EQ(runtime->debugState().observationStatusText(), "仅窗口列表");
    trusted = true;
    runtime->applySnapshot(runtime->snapshot());
    EXPECT_TRUE(runtime->hasRequiredPermissions());
    EXPECT_EQ(runtime->debugState().observationStatusText(), "仅窗口列表");
}

TEST_F(AppRuntimeTests, SnapshotsQueuedBeforeShutdownAreDropped) {
    openEditor();
    make();
    runtime->start();
    runtime->shutdown(); // the current value is still posted
    platform.settle();
    EXPECT_TRUE(runtime->snapshot().isEmpty());
    EXPECT_EQ(runtime->debugState().observationStatusText(), "正在启动");
}

TEST_F(AppRuntimeTests, SwitchesReachTheExecutorAndTracker) {
    platform.environment.set("VUZE_CHIP_PROBE", "1");
    platform.environment.set("VUZE_FAST_WINDOW_HANDLE", "0");
    platform.environment.set("VUZE_EVENT_AX_ASYNC", "0");
    platform.environment.set("VUZE_RECONCILE_AX_TIMEOUT_MS", "250");
    make();
    const auto& switches = runtime->intents().actionExecutor().switches;
    EXPECT_TRUE(switches.chipProbeEnabled);
    EXPECT_FALSE(switches.fastWindowHandleEnabled);
    EXPECT_TRUE(switches.axElementCacheEnabled);
    EXPECT_FALSE(switches.minimizeAppFallbackEnabled);
    EXPECT_FALSE(runtime->tracker().absentSeatReleaseEnabled());
    EXPECT_EQ(runtime->tracker().periodicReconcileTimeout(), 0.25);
}

TEST_F(AppRuntimeTests, TheDebugSnapshotIsWrittenAndItsPathLogged) {
    openEditor();
    startedRuntime();
    runtime->exportDebugSnapshot();
    const auto lines = platform.log.lines("debug-snapshot");
    ASSERT_EQ(lines.size(), 1u);
    const auto at = lines[0].find("exported debug snapshot path=");
    ASSERT_NE(at, std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(lines[0].substr(at + 29)));
}

} // namespace
} // namespace wrenfold::testing
