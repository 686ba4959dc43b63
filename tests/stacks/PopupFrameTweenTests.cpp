#include "stacks/PopupFrameTween.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::Rect;

// A 1000-point screen, a chip at x 480…520, its plate 40 points above the chip's top once placed.
const Rect kScreen(0, 0, 1000, 800);
const Rect kAnchor(480, 0, 40, 54);

PopupFrameTween::Request request(Rect start, Rect target, Rect screen = kScreen, Rect anchor = kAnchor) {
    return {start, target, anchor, screen, PopupFrameTween::kContentCurve, PopupFrameTween::kContentDuration,
            10};
}

TEST(PopupFrameTweenTest, ContentCurveEasesFastThenSettles) {
    EXPECT_NEAR(PopupFrameTween::kContentCurve.progress(0.25), 0.761, 0.001);
    EXPECT_NEAR(PopupFrameTween::kContentCurve.progress(0.5), 0.950, 0.001);
}

TEST(PopupFrameTweenTest, SetsAtOnceWithoutChangeOrDuration) {
    const Rect frame(300, 17, 400, 300);
    EXPECT_FALSE(PopupFrameTween::begin(request(frame, frame)));
    auto zero = request(frame, Rect(300, 17, 500, 300));
    zero.duration = 0;
    EXPECT_FALSE(PopupFrameTween::begin(zero));
}

TEST(PopupFrameTweenTest, GrowsAlongTheCurveAndEndsExactlyOnTheTarget) {
    const Rect start(300, 17, 400, 300);
    const Rect target(250, 17, 500, 420);
    const auto tween = PopupFrameTween::begin(request(start, target));
    ASSERT_TRUE(tween);
    const Rect quarter = tween->frameAt(10 + 0.25 * 0.18);
    EXPECT_NEAR(quarter.width(), 400 + 100 * 0.761, 0.2);
    EXPECT_NEAR(quarter.height(), 300 + 120 * 0.761, 0.2);
    // Centred over the chip while it grows.
    EXPECT_NEAR(quarter.midX(), 500, 1e-9);
    EXPECT_FALSE(tween->finished(10.17));
    EXPECT_TRUE(tween->finished(10.19));
    EXPECT_EQ(tween->frameAt(10.5), target);
}

TEST(PopupFrameTweenTest, KeepsThePlateInsideTheScreenMargins) {
    // A chip near the left edge: the plate may not come closer than the target margin (chip centre − 42,
    // at least 4) to the screen edge, so the panel is pushed right of the centred position.
    const Rect anchor(10, 0, 40, 54);
    const Rect start(-36, 17, 200, 200);
    const Rect target(-36, 17, 400, 300);
    const auto tween = PopupFrameTween::begin(request(start, target, kScreen, anchor));
    ASSERT_TRUE(tween);
    for (const double t : {10.01, 10.05, 10.1}) {
        const Rect frame = tween->frameAt(t);
        EXPECT_GE(frame.minX() + 40, 0) << t;
        EXPECT_LE(frame.minX() + 40, 4 + 1e-9) << t;
    }
    // Too narrow for both margins: centred on the screen.
    const Rect narrow(0, 0, 300, 800);
    const auto centred = PopupFrameTween::begin(
        request(Rect(0, 17, 300, 200), Rect(0, 17, 420, 300), narrow, Rect(130, 0, 40, 54)));
    ASSERT_TRUE(centred);
    EXPECT_NEAR(centred->frameAt(10.09).midX(), 150, 1e-9);
}

TEST(PopupFrameTweenTest, ArrowPointsAtTheChipCentre) {
    EXPECT_EQ(PopupFrameTween::arrowOffset(kAnchor, Rect(400, 17, 400, 300)), -100);
}

} // namespace
} // namespace wrenfold
