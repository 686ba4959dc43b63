#include "windowlift/WindowLiftAvoidance.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::Rect;
namespace wla = WindowLiftAvoidance;
using Action = wla::SessionAction::Kind;
using Event = wla::SessionEvent;

const Rect kNative(0, 0, 1440, 875);
const Rect kTarget(0, 64, 1440, 811);

wla::LiftedSession lifted(std::uint64_t generation, int reliftCount, double settledAt, int standoff = 0) {
    return {generation, kNative, kTarget, reliftCount, settledAt, standoff};
}

TEST(WindowLiftSessionTest, ClassifiesObservedFramesAgainstTheSession) {
    struct Case {
        const char* name;
        Rect observed;
        Rect native;
        wla::FrameClassification expected;
    };
    const Case cases[] = {
        {"at the target", kTarget, kNative, wla::FrameClassification::target},
        {"equal to both: the target test comes first", kTarget, kTarget, wla::FrameClassification::target},
        {"back at the native frame", kNative, kNative, wla::FrameClassification::native},
        {"half way up", Rect(0, 30, 1440, 845), kNative, wla::FrameClassification::managedTrajectory},
        {"native bottom but 3 pt narrower", Rect(0, 0, 1437, 875), kNative,
         wla::FrameClassification::external},
        {"moved aside", Rect(200, 100, 800, 600), kNative, wla::FrameClassification::external},
        {"unusable", Rect(0, 0, 0, 0), kNative, wla::FrameClassification::external},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wla::classify(c.observed, c.native, kTarget, 2), c.expected);
    }
    EXPECT_EQ(wla::classifyRestoreFrame(Rect(0, 30, 1440, 845), kTarget, kNative, 2),
              wla::RestoreFrameClassification::inTransit);
    EXPECT_EQ(wla::classifyRestoreFrame(Rect(1, 1, 1440, 874), kTarget, kNative, 2),
              wla::RestoreFrameClassification::atDestination);
    EXPECT_EQ(wla::classifyRestoreFrame(Rect(300, 0, 1440, 875), kTarget, kNative, 2),
              wla::RestoreFrameClassification::elsewhere);
}

TEST(WindowLiftSessionTest, ReducerLimitsReliftsAndRetries) {
    struct Case {
        const char* name;
        wla::SessionState state;
        Event event;
        Action action;
        std::string next;
    };
    const Case cases[] = {
        {"an idle window seen large is written", wla::Idle{}, Event::observed(5, 10, kNative, kTarget),
         Action::write, "writing(reliftCount:0)"},
        {"pushed back 0.5 s after settling: one relift", lifted(3, 0, 9.5), Event::probed(4, 10, kNative),
         Action::write, "writing(reliftCount:1)"},
        {"pushed back again within the second: abandoned", lifted(3, 1, 9.5), Event::probed(4, 10, kNative),
         Action::abandon, "abandoned(reason:reliftLimitReached,reliftCount:1)"},
        {"pushed back after more than a second: starts over", lifted(3, 1, 8.5),
         Event::probed(4, 10, kNative), Action::write, "writing(reliftCount:0)"},
        {"the same generation at the native frame: nothing", lifted(4, 0, 9.5), Event::probed(4, 10, kNative),
         Action::none, "lifted(reliftCount:0)"},
        {"moved away by the user: cleared", lifted(3, 0, 9.5), Event::probed(4, 10, Rect(100, 100, 500, 400)),
         Action::clear, "idle"},
        {"an abandoned window with two stand-off rounds is never written again",
         wla::AbandonedSession{3, kNative, kTarget, 1, wla::AbandonReason::writeFailed, 1, 2},
         Event::observed(9, 100, kNative, kTarget), Action::none,
         "abandoned(reason:writeFailed,reliftCount:1)"},
        {"an abandoned window is retried after a second",
         wla::AbandonedSession{3, kNative, kTarget, 1, wla::AbandonReason::writeFailed, 1, 0},
         Event::observed(9, 100, kNative, kTarget), Action::write, "writing(reliftCount:0)"},
        {"a detour carry of 1 abandons at once", wla::Idle{},
         Event::observedAfterDetour(5, 10, kNative, kTarget, 1), Action::abandon,
         "abandoned(reason:reliftLimitReached,reliftCount:1)"},
        {"an unusable target changes nothing", wla::Idle{}, Event::observed(5, 10, kNative, Rect()),
         Action::none, "idle"},
        {"a completed write of an older generation changes nothing",
         wla::WriteAttempt{7, 7, kNative, kTarget, 0, 0}, Event::writeCompleted(6, 10, kTarget, 0),
         Action::none, "writing(reliftCount:0)"},
        {"a completed write with relift count 2 abandons", wla::WriteAttempt{7, 7, kNative, kTarget, 0, 0},
         Event::writeCompleted(7, 10, kTarget, 2), Action::abandon,
         "abandoned(reason:writeFailed,reliftCount:2)"},
        {"a completed write at the target lifts", wla::WriteAttempt{7, 9, kNative, kTarget, 0, 0},
         Event::writeCompleted(7, 10, kTarget, 0), Action::none, "lifted(reliftCount:0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = wla::reduce(c.state, c.event);
        EXPECT_EQ(result.action.kind, c.action);
        EXPECT_EQ(wla::describe(result.state), c.next);
    }
}

TEST(WindowLiftSessionTest, ReliftCarriesTheSessionsFramesAndStandoff) {
    const auto result = wla::reduce(lifted(3, 0, 9.5, 1), Event::probed(4, 10, kNative));
    ASSERT_EQ(result.action.kind, Action::write);
    EXPECT_TRUE(result.action.isRelift);
    EXPECT_EQ(result.action.generation, 4u);
    EXPECT_EQ(result.state, wla::SessionState(wla::WriteAttempt{4, 4, kNative, kTarget, 1, 1}));
    // A completed write keeps the newest generation seen while writing.
    const auto done = wla::reduce(wla::WriteAttempt{7, 9, kNative, kTarget, 1, 1},
                                  Event::writeCompleted(7, 12, kTarget, 1));
    EXPECT_EQ(done.state, wla::SessionState(wla::LiftedSession{9, kNative, kTarget, 1, 12, 1}));
}

} // namespace
} // namespace wrenfold
