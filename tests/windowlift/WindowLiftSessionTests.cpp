#include "windowlift/WindowLiftAvoidance.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::Rect;
namespace wla = WindowLiftAvoidance;
using Action = wla::SessionAction::Kind;
using SessionEvent = wla::SessionEvent;

const Rect kSessionNative(0, 0, 1440, 875);
const Rect kSessionTarget(0, 64, 1440, 811);

wla::LiftedSession lifted(std::uint64_t generation, int reliftCount, double settledAt, int standoff = 0) {
    return {generation, kSessionNative, kSessionTarget, reliftCount, settledAt, standoff};
}

TEST(WindowLiftSessionTest, ClassifiesObservedFramesAgainstTheSession) {
    struct Case {
        const char* name;
        Rect observed;
        Rect native;
        wla::FrameClassification expected;
    };
    const Case cases[] = {
        {"at the target", kSessionTarget, kSessionNative, wla::FrameClassification::target},
        {"equal to both: the target test comes first", kSessionTarget, kSessionTarget,
         wla::FrameClassification::target},
        {"back at the native frame", kSessionNative, kSessionNative, wla::FrameClassification::native},
        {"half way up", Rect(0, 30, 1440, 845), kSessionNative, wla::FrameClassification::managedTrajectory},
        {"native bottom but 3 pt narrower", Rect(0, 0, 1437, 875), kSessionNative,
         wla::FrameClassification::external},
        {"moved aside", Rect(200, 100, 800, 600), kSessionNative, wla::FrameClassification::external},
        {"unusable", Rect(0, 0, 0, 0), kSessionNative, wla::FrameClassification::external},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wla::classify(c.observed, c.native, kSessionTarget, 2), c.expected);
    }
    EXPECT_EQ(wla::classifyRestoreFrame(Rect(0, 30, 1440, 845), kSessionTarget, kSessionNative, 2),
              wla::RestoreFrameClassification::inTransit);
    EXPECT_EQ(wla::classifyRestoreFrame(Rect(1, 1, 1440, 874), kSessionTarget, kSessionNative, 2),
              wla::RestoreFrameClassification::atDestination);
    EXPECT_EQ(wla::classifyRestoreFrame(Rect(300, 0, 1440, 875), kSessionTarget, kSessionNative, 2),
              wla::RestoreFrameClassification::elsewhere);
}

TEST(WindowLiftSessionTest, ReducerLimitsReliftsAndRetries) {
    struct Case {
        const char* name;
        wla::SessionState state;
        SessionEvent event;
        Action action;
        std::string next;
    };
    const Case cases[] = {
        {"an idle window seen large is written", wla::Idle{},
         SessionEvent::observed(5, 10, kSessionNative, kSessionTarget), Action::write,
         "writing(reliftCount:0)"},
        {"pushed back 0.5 s after settling: one relift", lifted(3, 0, 9.5),
         SessionEvent::probed(4, 10, kSessionNative), Action::write, "writing(reliftCount:1)"},
        {"pushed back again within the second: abandoned", lifted(3, 1, 9.5),
         SessionEvent::probed(4, 10, kSessionNative), Action::abandon,
         "abandoned(reason:reliftLimitReached,reliftCount:1)"},
        {"pushed back after more than a second: starts over", lifted(3, 1, 8.5),
         SessionEvent::probed(4, 10, kSessionNative), Action::write, "writing(reliftCount:0)"},
        {"the same generation at the native frame: nothing", lifted(4, 0, 9.5),
         SessionEvent::probed(4, 10, kSessionNative), Action::none, "lifted(reliftCount:0)"},
        {"moved away by the user: cleared", lifted(3, 0, 9.5),
         SessionEvent::probed(4, 10, Rect(100, 100, 500, 400)), Action::clear, "idle"},
        {"an abandoned window with two stand-off rounds is never written again",
         wla::AbandonedSession{3, kSessionNative, kSessionTarget, 1, wla::AbandonReason::writeFailed, 1, 2},
         SessionEvent::observed(9, 100, kSessionNative, kSessionTarget), Action::none,
         "abandoned(reason:writeFailed,reliftCount:1)"},
        {"an abandoned window is retried after a second",
         wla::AbandonedSession{3, kSessionNative, kSessionTarget, 1, wla::AbandonReason::writeFailed, 1, 0},
         SessionEvent::observed(9, 100, kSessionNative, kSessionTarget), Action::write,
         "writing(reliftCount:0)"},
        {"a detour carry of 1 abandons at once", wla::Idle{},
         SessionEvent::observedAfterDetour(5, 10, kSessionNative, kSessionTarget, 1), Action::abandon,
         "abandoned(reason:reliftLimitReached,reliftCount:1)"},
        {"an unusable target changes nothing", wla::Idle{},
         SessionEvent::observed(5, 10, kSessionNative, Rect()), Action::none, "idle"},
        {"a completed write of an older generation changes nothing",
         wla::WriteAttempt{7, 7, kSessionNative, kSessionTarget, 0, 0},
         SessionEvent::writeCompleted(6, 10, kSessionTarget, 0), Action::none, "writing(reliftCount:0)"},
        {"a completed write with relift count 2 abandons",
         wla::WriteAttempt{7, 7, kSessionNative, kSessionTarget, 0, 0},
         SessionEvent::writeCompleted(7, 10, kSessionTarget, 2), Action::abandon,
         "abandoned(reason:writeFailed,reliftCount:2)"},
        {"a completed write at the target lifts",
         wla::WriteAttempt{7, 9, kSessionNative, kSessionTarget, 0, 0},
         SessionEvent::writeCompleted(7, 10, kSessionTarget, 0), Action::none, "lifted(reliftCount:0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = wla::reduce(c.state, c.event);
        EXPECT_EQ(result.action.kind, c.action);
        EXPECT_EQ(wla::describe(result.state), c.next);
    }
}

TEST(WindowLiftSessionTest, ReliftCarriesTheSessionsFramesAndStandoff) {
    const auto result = wla::reduce(lifted(3, 0, 9.5, 1), SessionEvent::probed(4, 10, kSessionNative));
    ASSERT_EQ(result.action.kind, Action::write);
    EXPECT_TRUE(result.action.isRelift);
    EXPECT_EQ(result.action.generation, 4u);
    EXPECT_EQ(result.state, wla::SessionState(wla::WriteAttempt{4, 4, kSessionNative, kSessionTarget, 1, 1}));
    // A completed write keeps the newest generation seen while writing.
    const auto done = wla::reduce(wla::WriteAttempt{7, 9, kSessionNative, kSessionTarget, 1, 1},
                                  SessionEvent::writeCompleted(7, 12, kSessionTarget, 1));
    EXPECT_EQ(done.state, wla::SessionState(wla::LiftedSession{9, kSessionNative, kSessionTarget, 1, 12, 1}));
}

} // namespace
} // namespace wrenfold
