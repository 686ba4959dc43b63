#include "accessibility/AXWindowReader.h"
#include "windowlift/LiftFrameWrites.h"
#include "windowlift/LiftTask.h"

#include "support/SimDesktopTest.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::Rect;
using platform::SimDesktop;
using Decision = WindowLiftAvoidance::AnimationWriteFailureDecision::Kind;
using Failure = AXWindowFrameWriteFailure::Kind;

constexpr double kPrimaryHeight = 900;
// A window filling the visible frame of the 1440 × 900 display, and its lifted frame (Quartz).
const Rect kNative(0, 25, 1440, 875);
const Rect kTarget(0, 25, 1440, 811);

// A clock that cancels the task at the n-th sleep, as a stop would in the middle of an animation.
struct CancellingClock final : platform::Clock {
    platform::Clock& inner;
    LiftTask& task;
    int sleepsLeft;
    std::function<void()> atCancel;
    CancellingClock(platform::Clock& clock, LiftTask& t, int sleeps)
        : inner(clock), task(t), sleepsLeft(sleeps) {}
    platform::TimeInterval uptime() const override { return inner.uptime(); }
    platform::TimeInterval mediaTime() const override { return inner.mediaTime(); }
    platform::Date now() const override { return inner.now(); }
    void sleep(platform::TimeInterval interval) override {
        inner.sleep(interval);
        if (--sleepsLeft != 0)
            return;
        task.cancel();
        if (atCancel)
            atCancel();
    }
};

struct LiftFrameWritesTest : testing::SimDesktopTest {
    AXWindowReader reader{ax, platform.clock};
    LiftAccess access{reader, platform.clock};
    LiftTask task;
    platform::Pid pid = launch("com.example.editor");
    platform::WindowNumber window = open(pid, "Notes", kNative);
    platform::AXElement element = desktop.windowElement(window);

    OperationOutcome lift(bool animated, int reliftCount = 0, const Rect& target = kTarget) {
        return performLiftWrite(access, task, element, kNative, target, animated, reliftCount,
                                kPrimaryHeight);
    }
    Rect frame() const { return desktop.window(window)->frame; }
    std::size_t sizeWrites() {
        return desktop.messageCount(pid, SimDesktop::AXCall::setAttributeValue, "AXSize");
    }
    void ignoreSizeWrites() {
        desktop.addFault(
            {.call = SimDesktop::AXCall::setAttributeValue, .name = "AXSize", .value = platform::AXValue()});
    }
};

TEST_F(LiftFrameWritesTest, InstantAndAnimatedLiftsEndExactlyAtTheTarget) {
    const auto instant = lift(false);
    EXPECT_EQ(instant.kind, OperationOutcome::Kind::completed);
    EXPECT_EQ(instant.frame, kTarget);
    EXPECT_TRUE(instant.anomalies.empty());
    EXPECT_EQ(sizeWrites(), 1u);

    desktop.setFrame(window, kNative);
    desktop.clearMessages();
    const double start = platform.clock.uptime();
    const auto animated = lift(true);
    EXPECT_EQ(animated.kind, OperationOutcome::Kind::completed);
    // Whole-point steps at most every 1/30 s for half a second; a last step within 2 points is the target.
    EXPECT_TRUE(WindowLiftAvoidance::framesMatch(frame(), kTarget, 2));
    EXPECT_EQ(animated.frame, frame());
    EXPECT_LE(sizeWrites(), 15u);
    EXPECT_GE(sizeWrites(), 8u);
    EXPECT_GE(platform.clock.uptime() - start, 0.5);
}

TEST_F(LiftFrameWritesTest, AnApplicationIgnoringSizesEndsFailedAfterFourFinalWrites) {
    ignoreSizeWrites();
    const double start = platform.clock.uptime();
    const auto outcome = lift(true);

    ASSERT_EQ(outcome.kind, OperationOutcome::Kind::failed);
    EXPECT_EQ(outcome.reason->kind, Failure::verificationMismatch);
    EXPECT_EQ(outcome.rollback, AXWindowFrameRollbackResult::notRequested());
    EXPECT_EQ(outcome.progress, 1.0);
    ASSERT_EQ(outcome.anomalies.size(), 1u);
    EXPECT_EQ(outcome.anomalies[0].decision.kind, Decision::continueFromActual);
    EXPECT_EQ(outcome.anomalies[0].progress, 1.0);
    std::size_t finalWrites = 0;
    for (const auto& message : desktop.axMessages()) {
        if (message.call == SimDesktop::AXCall::setAttributeValue && message.at >= start + 0.5)
            ++finalWrites;
    }
    EXPECT_EQ(finalWrites, 4u);
    EXPECT_EQ(frame(), kNative);

    // The instant write re-reads once after 150 ms and leaves the window to whoever holds it.
    const auto instant = lift(false);
    EXPECT_EQ(instant.kind, OperationOutcome::Kind::externalFrame);
    EXPECT_EQ(instant.frame, kNative);
    ASSERT_EQ(instant.anomalies.size(), 1u);
    EXPECT_EQ(instant.anomalies[0].decision.kind, Decision::continueFromActual);
}

TEST_F(LiftFrameWritesTest, InvalidTargetsAreRefusedWithoutAWrite) {
    for (const Rect target :
         {Rect(0, 25, 1440, 0), Rect(0, 25, 1440, std::numeric_limits<double>::infinity())}) {
        const auto outcome = lift(false, 0, target);
        ASSERT_EQ(outcome.kind, OperationOutcome::Kind::failed);
        EXPECT_EQ(outcome.reason->kind, Failure::invalidGeometry);
        EXPECT_EQ(outcome.rollback, AXWindowFrameRollbackResult::notRequested());
        ASSERT_EQ(outcome.anomalies.size(), 1u);
        EXPECT_EQ(outcome.anomalies[0].decision.kind, Decision::abandonWriteFailed);
    }
    EXPECT_EQ(desktop.messageCount(pid, SimDesktop::AXCall::setAttributeValue), 0u);
}

TEST(LiftWriteDecisionTest, AFailedWriteIsReadByWhereTheWindowWasFound) {
    const Rect partWay(0, 25, 1440, 850);
    const auto mismatch = [](const Rect& actual) {
        return AXWindowFrameWriteFailure::initialFrameMismatch(Rect(0, 25, 1440, 840), actual);
    };
    struct Case {
        const char* name;
        AXWindowFrameWriteFailure reason;
        int reliftCount;
        Decision decision;
    };
    const Case cases[] = {
        {"a failure that does not say where",
         AXWindowFrameWriteFailure::writeFailed(AXWindowFrameAttribute::size, platform::AXError::failure), 0,
         Decision::abandonWriteFailed},
        {"found at the target", mismatch(kTarget), 0, Decision::complete},
        {"not moved since the last write", mismatch(partWay), 0, Decision::continueFromActual},
        {"pushed back to native on a first lift", mismatch(kNative), 0, Decision::restartFromNative},
        {"pushed back to native on a relift", mismatch(kNative), 1, Decision::reliftLimitReached},
        {"elsewhere on the lift path", mismatch(Rect(0, 25, 1440, 860)), 0, Decision::continueFromActual},
        {"moved off the path", mismatch(Rect(200, 100, 700, 500)), 0, Decision::clearSession},
        {"a negative relift count", mismatch(kTarget), -1, Decision::abandonWriteFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decideWriteFailure(c.reason, partWay, kNative, kTarget, c.reliftCount, kPrimaryHeight).kind,
                  c.decision);
    }
}

TEST_F(LiftFrameWritesTest, ACancelledAnimationPutsBackOnlyAWindowItLeftOnTheLiftPath) {
    const Rect moved(300, 200, 700, 500);
    // Cancelled in the middle of the animation; in the second case the user has just dragged the window away.
    for (const bool userMovedIt : {false, true}) {
        SCOPED_TRACE(userMovedIt);
        desktop.setFrame(window, kNative);
        LiftTask cancelled;
        CancellingClock clock(platform.clock, cancelled, 6);
        if (userMovedIt)
            clock.atCancel = [&] { desktop.setFrame(window, moved); };
        const LiftAccess cancelling{reader, clock};
        const auto outcome =
            performLiftWrite(cancelling, cancelled, element, kNative, kTarget, true, 0, kPrimaryHeight);
        EXPECT_EQ(outcome.kind, OperationOutcome::Kind::cancelled);
        // Nothing is left half-written once its session is forgotten; somebody else's frame is left alone.
        EXPECT_EQ(frame(), userMovedIt ? moved : kNative);
    }
}

TEST_F(LiftFrameWritesTest, UserZoomRestoreAnimatesToTheUserFrame) {
    const Rect user(100, 100, 800, 600);
    const platform::Logger logger(platform.log, "WindowLiftAvoidance");
    animateUserZoomRestore(access, element, {pid, window}, true, kNative, user, logger);
    EXPECT_TRUE(WindowLiftAvoidance::framesMatch(frame(), user, 2));
    EXPECT_EQ(
        platform.log.count("lift user zoom restore mode=animated outcome=done pid=" + std::to_string(pid)),
        1u);

    // Already there: the first write lands at the destination, one frame.
    desktop.setFrame(window, user);
    platform.log.clear();
    animateUserZoomRestore(access, element, {pid, window}, true, user, user, logger);
    EXPECT_EQ(platform.log.count("outcome=done"), 1u);
    EXPECT_EQ(platform.log.count("frames=1 "), 1u);

    // A window that never moves: three final writes, then the incomplete line even without tracing.
    platform.log.clear();
    desktop.addFault({.call = SimDesktop::AXCall::setAttributeValue, .value = platform::AXValue()});
    animateUserZoomRestore(access, element, {pid, window}, false, user, kNative, logger);
    EXPECT_EQ(platform.log.count("lift user zoom restore incomplete pid=" + std::to_string(pid) +
                                 " wid=" + std::to_string(window) + " frames="),
              1u);
    EXPECT_EQ(platform.log.count("outcome="), 0u);
}

TEST_F(LiftFrameWritesTest, RestoreWriteReportsItsResult) {
    desktop.setFrame(window, kTarget);
    const auto result = writeRestoreFrame(access, element, kNative, kTarget);
    EXPECT_EQ(describe(result), "success(actualFrame: (0.0, 25.0, 1440.0, 875.0))");
    EXPECT_EQ(frame(), kNative);
    // A window refusing its size: the failure names the attribute, nothing needed rolling back.
    desktop.addFault({.call = SimDesktop::AXCall::isAttributeSettable,
                      .name = "AXSize",
                      .value = platform::AXValue(false)});
    desktop.setFrame(window, kTarget);
    EXPECT_EQ(describe(writeRestoreFrame(access, element, kNative, kTarget)),
              "failure(reason: attributeNotSettable(attribute: size), rollback: notRequested)");
}

} // namespace
} // namespace wrenfold
