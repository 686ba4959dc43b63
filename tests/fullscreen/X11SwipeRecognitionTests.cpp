#include "fullscreen/FullscreenIntentRecognition.h"
#include "fullscreen/FullscreenIntentRecords.h"
#include "platform/x11/X11SwipeSamples.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace wrenfold {
namespace {

using platform::x11::X11RawInput;
using Kind = X11RawInput::Event::Kind;
using R = fullscreenrecognition::SwipeStep::Result;

// A swipe as the X server reports it: its events (with their times) in order.
struct Recorded {
    double at;
    X11RawInput::Event event;
};

// What the recogniser made of a recorded sequence: each direction it fired, in order.
std::vector<SpaceSwitchDirection> recognise(const std::vector<Recorded>& events, bool naturalScrolling) {
    platform::x11::X11SwipeSamples samples;
    SpaceSwipeTracker tracker;
    std::vector<SpaceSwitchDirection> fired;
    for (const auto& [at, event] : events) {
        const auto sample = samples.sample(event);
        if (!sample)
            continue;
        const auto step = fullscreenrecognition::advanceSwipe(tracker, sample->touches, at, naturalScrolling);
        if (step.result == R::fired)
            fired.push_back(*step.direction);
    }
    return fired;
}

X11RawInput::Event swipe(Kind kind, std::uint32_t fingers, double dx = 0, double dy = 0) {
    return {.kind = kind, .detail = fingers, .deltaX = dx, .deltaY = dy};
}

TEST(X11SwipeRecognition, RecordedSwipesByTheGestureRules) {
    // Three fingers 300 units (about 7 mm) to the left, in two steps.
    const std::vector<Recorded> left3 = {{0.00, swipe(Kind::swipeBegin, 3, -10)},
                                         {0.02, swipe(Kind::swipeUpdate, 3, -140, 5)},
                                         {0.04, swipe(Kind::swipeUpdate, 3, -150, 5)},
                                         {0.06, swipe(Kind::swipeEnd, 3)}};
    auto twice = left3;
    for (const auto& [at, event] : left3)
        twice.push_back({at + 0.5, event}); // lifted and swiped again after the burst gap
    auto tooSoon = left3;
    for (const auto& [at, event] : left3)
        tooSoon.push_back({at + 0.2, event}); // within the burst: one swipe reports once
    struct Case {
        const char* name;
        std::vector<Recorded> events;
        bool natural;
        std::vector<SpaceSwitchDirection> expected;
    };
    const std::vector<Case> cases = {
        {"three left, natural", left3, true, {SpaceSwitchDirection::right}},
        {"three left, not natural", left3, false, {SpaceSwitchDirection::left}},
        {"three right",
         {{0, swipe(Kind::swipeBegin, 3)}, {0.02, swipe(Kind::swipeUpdate, 3, 250)}},
         false,
         {SpaceSwitchDirection::right}},
        {"four fingers count",
         {{0, swipe(Kind::swipeBegin, 4)}, {0.02, swipe(Kind::swipeUpdate, 4, 250)}},
         false,
         {SpaceSwitchDirection::right}},
        {"two fingers never",
         {{0, swipe(Kind::swipeBegin, 2)}, {0.02, swipe(Kind::swipeUpdate, 2, -400)}},
         true,
         {}},
        {"short of the threshold",
         {{0, swipe(Kind::swipeBegin, 3)}, {0.02, swipe(Kind::swipeUpdate, 3, 190)}},
         false,
         {}},
        {"diagonal",
         {{0, swipe(Kind::swipeBegin, 3)}, {0.02, swipe(Kind::swipeUpdate, 3, 300, 300)}},
         false,
         {}},
        {"swiped twice", twice, true, {SpaceSwitchDirection::right, SpaceSwitchDirection::right}},
        {"again within the burst", tooSoon, true, {SpaceSwitchDirection::right}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recognise(c.events, c.natural), c.expected);
    }
}

TEST(X11SwipeRecognition, EverySwipeEventIsOneSampleOfItsFingersAtTheCentroid) {
    platform::x11::X11SwipeSamples samples;
    using Phase = platform::TouchSample::Phase;
    const auto begin = samples.sample(swipe(Kind::swipeBegin, 3, 400, 800));
    ASSERT_TRUE(begin);
    EXPECT_EQ(begin->type, platform::InputEventType::gesture);
    EXPECT_EQ(begin->touches, std::vector<platform::TouchSample>(3, {Phase::began, 0.6, 0.3}));
    const auto ended = samples.sample({.kind = Kind::swipeEnd, .detail = 3, .cancelled = true});
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->touches, std::vector<platform::TouchSample>(3, {Phase::cancelled, 0.6, 0.3}));
    EXPECT_EQ(fullscreenrecognition::touchingCount(ended->touches), 0u);
    EXPECT_FALSE(samples.sample({.kind = Kind::buttonPress, .detail = 1}));
}

} // namespace
} // namespace wrenfold
