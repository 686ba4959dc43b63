#include "chips/ChipPressGesture.h"

#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <vector>

namespace wrenfold::testing {
namespace {

struct ChipPressGestureTests : ::testing::Test {
    TestPlatform platform;
    std::vector<bool> events;

    ChipPressGesture make(bool pressDownMode = true) {
        return ChipPressGesture({platform.clock, platform.scheduler, pressDownMode},
                                [this](bool pressed) { events.push_back(pressed); });
    }
    // Advances virtual time, running what comes due.
    void advance(platform::TimeInterval seconds) { platform.scheduler.advance(seconds); }
};

TEST_F(ChipPressGestureTests, AShortClickShowsThePressForTheMinimumFromTheButtonDown) {
    auto gesture = make();
    gesture.pointerDown();
    EXPECT_TRUE(gesture.isPressed()); // at once, before any tap is recognised
    advance(0.02);
    gesture.pointerUp();
    advance(0.069);
    EXPECT_TRUE(gesture.isPressed());
    advance(0.002);
    EXPECT_FALSE(gesture.isPressed());
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
}

TEST_F(ChipPressGestureTests, ALongHoldReleasesOnButtonUpAndALostButtonUpAtTheWatchdog) {
    auto gesture = make();
    gesture.pointerDown();
    advance(0.5);
    gesture.pointerDown(); // later movement with the button down changes nothing
    gesture.pointerUp();
    EXPECT_FALSE(gesture.isPressed()); // held past the minimum: released at once

    gesture.pointerDown();
    advance(0.999);
    EXPECT_TRUE(gesture.isPressed());
    advance(0.002);
    EXPECT_FALSE(gesture.isPressed());
    gesture.pointerUp(); // the late button-up changes nothing
    advance(1.0);
    EXPECT_EQ(events, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ChipPressGestureTests, PulsesFlashTheChipAndShortenARunningPress) {
    auto gesture = make();
    gesture.pulse();
    EXPECT_TRUE(gesture.isPressed());
    advance(0.1);
    EXPECT_FALSE(gesture.isPressed());

    gesture.pointerDown();
    advance(0.3);
    gesture.pulse();
    advance(0.1); // no watchdog left to wait for: the pulse's release came first
    EXPECT_FALSE(gesture.isPressed());
}

TEST_F(ChipPressGestureTests, WithoutPressDownModeTheFlashFollowsTheButtonUp) {
    auto gesture = make(false);
    gesture.pointerDown();
    EXPECT_FALSE(gesture.isPressed());
    gesture.pointerUp();
    EXPECT_TRUE(gesture.isPressed());
    advance(0.1);
    EXPECT_FALSE(gesture.isPressed());
}

TEST_F(ChipPressGestureTests, ADisabledChipIgnoresInputButACancelAlwaysReleases) {
    auto gesture = make();
    gesture.setEnabled(false);
    gesture.pointerDown();
    gesture.pulse();
    EXPECT_FALSE(gesture.isPressed());

    gesture.setEnabled(true);
    gesture.pointerDown();
    gesture.setEnabled(false);
    gesture.pointerUp(); // ignored: the watchdog releases it
    EXPECT_TRUE(gesture.isPressed());
    gesture.cancel();
    EXPECT_FALSE(gesture.isPressed());
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace wrenfold::testing
