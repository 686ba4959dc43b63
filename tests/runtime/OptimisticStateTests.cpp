#include "runtime/IntentExecution.h"
#include "runtime/RuntimeTestDesktop.h"

#include <gtest/gtest.h>

namespace wrenfold::testing {
namespace {

// Hand-made inventories on a quiet desktop, so the tracker never replaces them.
using OptimisticStateTests = RuntimeTest;

TEST_F(OptimisticStateTests, SnapshotsClearPredictionsForTheFirstReasonThatApplies) {
    platform.environment.set("VUZE_CHIP_PROBE", "1");
    started();
    runtime->applySnapshot(
        inventory({fakeRecord(1, WindowStatus::inactive), fakeRecord(2, WindowStatus::inactive),
                   fakeRecord(3, WindowStatus::inactive), fakeRecord(4, WindowStatus::inactive)}));
    runtime->intents().recordOptimisticState(ActionKind::minimizeWindow, id(1), false);
    runtime->intents().recordOptimisticState(ActionKind::hideApp, id(2), false);
    runtime->intents().predictActiveHandoff(id(3));
    runtime->intents().recordOptimisticState(ActionKind::activateWindow, id(4), false);
    ASSERT_TRUE(optimistic(3)->systemPredicted);

    runtime->applySnapshot(
        inventory({fakeRecord(2, WindowStatus::disappeared), fakeRecord(3, WindowStatus::minimized),
                   fakeRecord(4, WindowStatus::minimized)}));

    EXPECT_EQ(optimistic(1), nullptr);
    EXPECT_EQ(optimistic(2), nullptr);
    EXPECT_EQ(optimistic(3), nullptr);
    // The user's own activation is not contradicted by a window that is still minimized.
    ASSERT_NE(optimistic(4), nullptr);
    const auto lines = platform.log.lines("ChipProbe");
    const auto logged = [&](const std::string& text) {
        return std::ranges::any_of(lines,
                                   [&](const auto& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("optimistic-cleared windowID=cgw-1 predicted=minimized ageMs=0 reason=window-gone"));
    EXPECT_TRUE(logged("optimistic-cleared windowID=cgw-2 predicted=hidden ageMs=0 reason=confirmed"));
    EXPECT_TRUE(logged("windowID=cgw-3 predicted=active ageMs=0 reason=prediction-falsified"));
}

TEST_F(OptimisticStateTests, FeedbackTicksExpireAPredictionWithoutAnySnapshotAndThenStop) {
    started();
    runtime->applySnapshot(inventory({fakeRecord(1, WindowStatus::inactive)}));
    EXPECT_FALSE(runtime->intents().hasFeedbackTimer());
    runtime->intents().recordOptimisticState(ActionKind::activateWindow, id(1), false);
    runtime->intents().updateFeedbackTimer();
    EXPECT_TRUE(runtime->intents().hasFeedbackTimer());

    int changes = 0;
    QObject::connect(runtime.get(), &AppRuntime::optimisticStatesChanged, [&] { ++changes; });
    run(3.9);
    EXPECT_NE(optimistic(1), nullptr);
    EXPECT_EQ(changes, 0);
    run(0.7);
    EXPECT_EQ(optimistic(1), nullptr);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(runtime->intents().hasFeedbackTimer());
}

TEST_F(OptimisticStateTests, NoFeedbackTimerRunsWhileStopped) {
    make();
    runtime->applySnapshot(inventory({fakeRecord(1, WindowStatus::inactive)}));
    runtime->intents().recordOptimisticState(ActionKind::activateWindow, id(1), false);
    runtime->intents().updateFeedbackTimer();
    EXPECT_FALSE(runtime->intents().hasFeedbackTimer());
    runtime->start();
    EXPECT_TRUE(runtime->intents().hasFeedbackTimer());
    runtime->shutdown();
    EXPECT_FALSE(runtime->intents().hasFeedbackTimer());
    EXPECT_NE(optimistic(1), nullptr); // shutdown keeps what the views show
}

TEST_F(OptimisticStateTests, AFocusHandoffIsPredictedOnlyForAVisibleWindowWithoutAPrediction) {
    make();
    runtime->applySnapshot(
        inventory({fakeRecord(1, WindowStatus::inactive), fakeRecord(2, WindowStatus::minimized),
                   fakeRecord(3, WindowStatus::hidden), fakeRecord(4, WindowStatus::inactive)}));
    runtime->intents().recordOptimisticState(ActionKind::minimizeWindow, id(4), false);

    for (const auto number : {1u, 2u, 3u, 4u, 5u})
        runtime->intents().predictActiveHandoff(id(number));

    ASSERT_NE(optimistic(1), nullptr);
    EXPECT_EQ(optimistic(1)->status, WindowStatus::active);
    EXPECT_TRUE(optimistic(1)->focusHandoffGrace);
    EXPECT_TRUE(optimistic(1)->systemPredicted);
    EXPECT_EQ(optimistic(2), nullptr);
    EXPECT_EQ(optimistic(3), nullptr);
    EXPECT_EQ(optimistic(4)->status, WindowStatus::minimized);
    EXPECT_EQ(optimistic(5), nullptr);
}

} // namespace
} // namespace wrenfold::testing
