#include "runtime/IntentExecution.h"
#include "runtime/RuntimeTestDesktop.h"

#include <gtest/gtest.h>

namespace wrenfold::testing {
namespace {

using Phase = IntentFeedbackState::FeedbackPhase;

// An editor with two windows, "Draft" in front, seen by a started runtime.
struct IntentDispatchTests : RuntimeTest {
    void SetUp() override { openEditor(); }

    void startRuntime() {
        startedRuntime();
        ASSERT_EQ(recordedStatus(front), WindowStatus::active);
    }

    // Minimizes the front window and, `later` seconds on, asks to bring it back, before the executor has
    // carried out anything.
    void minimizeThenActivate(platform::TimeInterval later) {
        runtime->performIntent(UserIntentAction::minimize, id(front));
        platform.clock.advance(later);
        runtime->performIntent(UserIntentAction::activate, id(front));
    }
};

TEST_F(IntentDispatchTests, AnActivationRightAfterAMinimizeIsHeldUntilTheMinimizeIsConfirmed) {
    startRuntime();
    minimizeThenActivate(0.3);
    EXPECT_TRUE(runtime->intents().hasHeldAction(id(front)));
    EXPECT_EQ(pendingActions(), 1u); // only the minimize
    ASSERT_NE(optimistic(front), nullptr);
    EXPECT_EQ(optimistic(front)->status, WindowStatus::active);
    EXPECT_TRUE(optimistic(front)->focusHandoffGrace); // planned from the predicted minimized state

    // The minimize runs, the tracker reports it and the flush after that snapshot releases the activation.
    platform.queues.drainAll();
    platform.scheduler.runDue();
    run(0.3);
    EXPECT_FALSE(runtime->intents().hasHeldAction(id(front)));
    run(0.5);
    EXPECT_FALSE(desktop.window(front)->minimized);
    EXPECT_EQ(feedback(front)->action, UserIntentAction::activate);
}

TEST_F(IntentDispatchTests, AHeldActivationGoesOutAtTheCapWhenNothingConfirmsIt) {
    startRuntime();
    minimizeThenActivate(0.3);
    platform.scheduler.advance(0.69);
    EXPECT_TRUE(runtime->intents().hasHeldAction(id(front)));
    platform.scheduler.advance(0.02);
    EXPECT_FALSE(runtime->intents().hasHeldAction(id(front)));
    EXPECT_EQ(pendingActions(), 2u);
}

TEST_F(IntentDispatchTests, OnlyARecentMinimizeOfARealWindowHoldsAnActivation) {
    make();
    struct Case {
        const char* name;
        WindowID target;
        platform::TimeInterval later;
    };
    for (const auto& c : {Case{"after the settle interval", id(front), 1.2},
                          Case{"application fallback chip", WindowID::fallback("com.example.editor"), 0.3}}) {
        SCOPED_TRACE(c.name);
        const auto queued = pendingActions();
        runtime->performIntent(UserIntentAction::minimize, c.target);
        platform.clock.advance(c.later);
        runtime->performIntent(UserIntentAction::activate, c.target);
        EXPECT_FALSE(runtime->intents().hasHeldAction(c.target));
        EXPECT_EQ(pendingActions(), queued + 2);
    }
}

TEST_F(IntentDispatchTests, NothingIsHeldWithTheSettleGateSwitchedOff) {
    platform.environment.set("VUZE_MINIMIZE_SETTLE_GATE", "0");
    startRuntime();
    minimizeThenActivate(0.3);
    EXPECT_FALSE(runtime->intents().hasHeldAction(id(front)));
    EXPECT_EQ(pendingActions(), 2u);
}

TEST_F(IntentDispatchTests, ACloseCancelsAHeldActivationAndGoesOutAtOnce) {
    startRuntime();
    minimizeThenActivate(0.3);
    runtime->performIntent(UserIntentAction::close, id(front));
    EXPECT_FALSE(runtime->intents().hasHeldAction(id(front)));
    EXPECT_EQ(pendingActions(), 2u);
    EXPECT_EQ(feedback(front)->action, UserIntentAction::close);
    EXPECT_EQ(feedback(front)->phase, Phase::pending);

    // A second close while the first is pending is dropped.
    runtime->performIntent(UserIntentAction::close, id(front));
    EXPECT_EQ(pendingActions(), 2u);
    platform.scheduler.advance(1.0);
    EXPECT_EQ(pendingActions(), 2u); // the cancelled activation never goes out
}

TEST_F(IntentDispatchTests, ASecondActivationReplacesTheHoldButKeepsItsDeadline) {
    startRuntime();
    minimizeThenActivate(0.3);
    platform.clock.advance(0.3);
    runtime->performIntent(UserIntentAction::activate, id(front));
    EXPECT_TRUE(runtime->intents().hasHeldAction(id(front)));
    platform.scheduler.advance(0.41);
    EXPECT_FALSE(runtime->intents().hasHeldAction(id(front)));
    EXPECT_EQ(pendingActions(), 2u);
}

TEST_F(IntentDispatchTests, HeldActionsNeverFireAfterShutdownOrTheRuntimeIsGone) {
    startRuntime();
    minimizeThenActivate(0.3);
    runtime->shutdown();
    EXPECT_FALSE(runtime->intents().hasHeldAction(id(front)));
    platform.scheduler.advance(2.0);
    EXPECT_EQ(pendingActions(), 1u);

    runtime->start();
    platform.settle();
    minimizeThenActivate(0.3);
    const auto queued = pendingActions();
    runtime.reset();
    platform.scheduler.advance(2.0);
    platform.settle(); // the minimize still runs; its result finds no runtime
    EXPECT_EQ(pendingActions(), 0u);
    EXPECT_GE(queued, 1u);
}

TEST_F(IntentDispatchTests, TheExecutorsResultCompletesTheFeedbackEntry) {
    startRuntime();
    runtime->performIntent(UserIntentAction::activate, id(back));
    runtime->performIntent(UserIntentAction::activate, WindowID::forWindowNumber(999));
    platform.settle();

    EXPECT_EQ(feedback(back)->phase, Phase::success);
    const auto missing = runtime->intentPipeline().feedbackState().entriesByWindowID.find("cgw-999");
    ASSERT_NE(missing, runtime->intentPipeline().feedbackState().entriesByWindowID.end());
    EXPECT_EQ(missing->second.phase, Phase::failure);
    // A failure leaves the prediction for the clearing rules (here: the window is not in the inventory).
    EXPECT_EQ(runtime->debugState().feedbackEntriesByWindowID(),
              runtime->intentPipeline().feedbackState().entriesByWindowID);
}

TEST_F(IntentDispatchTests, AMinimizePredictsTheWindowThatTakesFocusNext) {
    // The application's window list takes a moment to answer, so the reads the minimize sets off wait on the
    // read queue and the prediction is seen before their snapshot.
    desktop.addFault({.call = platform::SimDesktop::AXCall::copyAttributeValue,
                      .pid = pid,
                      .name = std::string(platform::ax::kWindows),
                      .latency = 0.01});
    for (const char* prediction : {"1", "0"}) {
        SCOPED_TRACE(prediction);
        platform.environment.set("VUZE_HANDOFF_ACTIVE_PREDICTION", prediction);
        desktop.setMinimized(front, false);
        desktop.activateApplication(pid);
        startRuntime();
        runtime->performIntent(UserIntentAction::minimize, id(front));
        platform.queues.drainAll();
        platform.scheduler.runDue(); // the prediction arrives before any new snapshot is applied
        if (std::string(prediction) == "1") {
            ASSERT_NE(optimistic(back), nullptr);
            EXPECT_TRUE(optimistic(back)->systemPredicted);
            EXPECT_EQ(optimistic(back)->status, WindowStatus::active);
        } else {
            EXPECT_EQ(optimistic(back), nullptr);
        }
        run(1.0);
    }
}

} // namespace
} // namespace wrenfold::testing
