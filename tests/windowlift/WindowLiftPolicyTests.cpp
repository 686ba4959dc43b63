#include "model/WindowDisplayAttribution.h"
#include "windowlift/LiftFrameWrites.h"
#include "windowlift/WindowLiftAvoidance.h"
#include "windowlift/WindowLiftAvoidanceContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wrenfold {
namespace {

using platform::Rect;
namespace wla = WindowLiftAvoidance;

// A 1440 × 900 screen with a 25-point menu bar; the strip's top at 62 (8 + 54).
const wla::Geometry kScreen{Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 875), 62};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(WindowLiftGeometryTest, LiftTargetKeepsTheTopAndRaisesTheBottomAboveTheStrip) {
    struct Case {
        const char* name;
        Rect frame;
        bool includesTiles;
        std::optional<Rect> target;
    };
    const Case cases[] = {
        {"zoomed window", Rect(0, 0, 1440, 875), false, Rect(0, 64, 1440, 811)},
        {"12 pt inside every visible edge", Rect(12, 12, 1416, 851), false, Rect(12, 64, 1416, 799)},
        {"12.5 pt inside is no longer zoomed", Rect(12.5, 12.5, 1415, 850), false, std::nullopt},
        {"left-half tile without tiles", Rect(0, 0, 720, 875), false, std::nullopt},
        {"left-half tile with tiles", Rect(0, 0, 720, 875), true, Rect(0, 64, 720, 811)},
        {"bottom already above the strip", Rect(0, 64, 1440, 811), false, std::nullopt},
        {"small window", Rect(100, 100, 600, 400), true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wla::liftTarget(c.frame, kScreen, c.includesTiles, 2), c.target);
    }
    EXPECT_EQ(wla::liftTarget(Rect(0, 0, 1440, 875), kScreen, false, kNaN), std::nullopt);
    // Both margins are strict: the new bottom must lie more than 2 pt above the bottom and below the top.
    EXPECT_EQ(wla::liftedFrame(Rect(0, 0, 1440, 66), 64), std::nullopt);
    EXPECT_EQ(wla::liftedFrame(Rect(0, 62, 1440, 800), 64), std::nullopt);
    EXPECT_EQ(wla::liftedFrame(Rect(0, 61.5, 1440, 800), 64), Rect(0, 64, 1440, 797.5));
    EXPECT_EQ(wla::liftTarget(Rect(0, 0, 1440, 875),
                              wla::Geometry{kScreen.screenFrame, kScreen.visibleFrame, kInf}, false, 2),
              std::nullopt);
}

// A window of stepped heights (a terminal's rows of 17 pt, from its own 875) is lifted to the first height it
// takes at or below the target, so the window manager's rounding leaves it where the lift wanted it.
TEST(WindowLiftGeometryTest, AWindowOfSteppedHeightsIsLiftedToTheFirstStepAtOrBelowTheTarget) {
    const Rect frame(0, 0, 1440, 875);
    const struct {
        const char* name;
        Rect target;
        double increment;
        std::optional<Rect> lifted;
    } cases[] = {
        {"every height", Rect(0, 64, 1440, 811), 0, Rect(0, 64, 1440, 811)},
        {"steps of one", Rect(0, 64, 1440, 811), 1, Rect(0, 64, 1440, 811)},
        // 64 pt to cut are four steps of 17 (68): the bottom ends 4 pt higher.
        {"rows of 17", Rect(0, 64, 1440, 811), 17, Rect(0, 68, 1440, 807)},
        {"a whole number of steps", Rect(0, 68, 1440, 807), 17, Rect(0, 68, 1440, 807)},
        {"no step left", Rect(0, 64, 1440, 811), 900, std::nullopt},
        {"no finite step", Rect(0, 64, 1440, 811), kInf, Rect(0, 64, 1440, 811)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wla::liftedInSteps(c.target, frame, c.increment), c.lifted);
    }
}

TEST(WindowLiftGeometryTest, TileFrameNeedsThirtyPercentOfTheVisibleHeightWithoutTolerance) {
    // 875 × 0.3 = 262.5: a bottom-left tile exactly that tall counts, 29.9 % does not even with a wide
    // tolerance.
    EXPECT_TRUE(wla::isTileFrame(Rect(0, 0, 720, 262.5), kScreen, 12));
    EXPECT_FALSE(wla::isTileFrame(Rect(0, 0, 720, 875 * 0.299), kScreen, 100));
    // A quarter of the width (less the tolerance) and one more edge touched.
    EXPECT_TRUE(wla::isTileFrame(Rect(1440 - 350, 0, 350, 400), kScreen, 12));
    EXPECT_FALSE(wla::isTileFrame(Rect(500, 0, 400, 400), kScreen, 12)); // touches only the bottom
    EXPECT_FALSE(wla::isTileFrame(Rect(0, 30, 720, 845), kScreen, 12));  // bottom off the visible bottom
}

TEST(WindowLiftGeometryTest, FramesMatchRefusesInvalidTolerancesAndUnusableRects) {
    const Rect a(10, 10, 100, 100);
    EXPECT_TRUE(wla::framesMatch(a, a, 0));
    EXPECT_FALSE(wla::framesMatch(a, Rect(10, 10, 100, 100.5), 0));
    EXPECT_TRUE(wla::framesMatch(a, Rect(12, 8, 102, 98), 2));
    EXPECT_FALSE(wla::framesMatch(a, a, -1));
    EXPECT_FALSE(wla::framesMatch(a, a, kNaN));
    EXPECT_FALSE(wla::framesMatch(a, a, kInf));
    EXPECT_FALSE(wla::framesMatch(Rect(0, 0, 0, 10), Rect(0, 0, 0, 10), 2));
    // edgesMatch compares edges: a 3-point wider frame with the same left edge differs at the right one.
    EXPECT_FALSE(wla::edgesMatch(a, Rect(10, 10, 103, 100), 2));
}

TEST(WindowLiftGeometryTest, BestOverlapIndexTakesHalfAtOnceElseTheLargestShare) {
    // The one overlap rule of the system; lift uses it to give a straddling window to one screen.
    const std::vector<Rect> two{Rect(0, 0, 1000, 1000), Rect(1000, 0, 1000, 1000)};
    const std::vector<Rect> thirtyThirtyForty{Rect(0, 0, 30, 100), Rect(30, 0, 30, 100),
                                              Rect(60, 0, 100, 100)};
    const std::vector<Rect> fortyFortyTwenty{Rect(0, 0, 40, 100), Rect(40, 0, 40, 100), Rect(80, 0, 20, 100)};
    const std::vector<Rect> halfFirst{Rect(0, 0, 50, 100), Rect(50, 0, 100, 100)};
    struct Case {
        const char* name;
        Rect window;
        const std::vector<Rect>* frames;
        std::optional<std::size_t> index;
    };
    const Case cases[] = {
        {"60 % on display 1, 40 % on display 0", Rect(600, 0, 1000, 100), &two, 1},
        {"30 % / 30 % / 40 %: the largest", Rect(0, 0, 100, 10), &thirtyThirtyForty, 2},
        {"two equal largest shares below half: the earlier", Rect(0, 0, 100, 10), &fortyFortyTwenty, 0},
        {"the first holding half wins at once", Rect(0, 0, 100, 10), &halfFirst, 0},
        {"touches nothing", Rect(5000, 5000, 10, 10), &two, std::nullopt},
        {"unusable window", Rect(0, 0, 0, 10), &two, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowDisplayAttribution::bestOverlapIndex(c.window, *c.frames), c.index);
    }
}

TEST(WindowLiftGeometryTest, EventPollsStartNoCloserThanAFifthOfASecond) {
    using K = wla::EventPollDecision::Kind;
    wla::EventPollCoalescer coalescer;
    struct Step {
        const char* name;
        bool drain;
        double at;
        bool scanInFlight;
        wla::EventPollDecision decision;
        bool pendingAfter;
    };
    const Step steps[] = {
        {"first request runs", false, 10.0, false, {K::run, 0}, false},
        {"0.05 s later waits the rest", false, 10.05, false, {K::wait, 0.15}, true},
        {"during a scan: idle, kept pending", false, 10.1, true, {K::idle, 0}, true},
        {"drain while the scan runs", true, 10.15, true, {K::idle, 0}, true},
        {"drain after the scan, too early", true, 10.15, false, {K::wait, 0.05}, true},
        {"drain after the spacing", true, 10.2, false, {K::run, 0}, false},
        {"drain with nothing pending", true, 11.0, false, {K::idle, 0}, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        const auto decision =
            s.drain ? coalescer.drain(s.at, s.scanInFlight) : coalescer.request(s.at, s.scanInFlight);
        EXPECT_EQ(decision.kind, s.decision.kind);
        EXPECT_NEAR(decision.delay, s.decision.delay, 1e-9);
        EXPECT_EQ(coalescer.pending, s.pendingAfter);
    }
}

TEST(WindowLiftGeometryTest, ContextOfAStripFromTheScreenFrames) {
    const auto context =
        WindowLiftAvoidanceHost::contextFor(Rect(0, 0, 1440, 900), Rect(0, 25, 1440, 875), 900, 54);
    EXPECT_EQ(context.geometry, kScreen);
    // A second screen below the primary one, in Quartz form, lands below y = 0 in AppKit form.
    const auto below =
        WindowLiftAvoidanceHost::contextFor(Rect(0, 900, 1920, 1080), Rect(0, 900, 1920, 1080), 900, 46);
    EXPECT_EQ(below.geometry.screenFrame, Rect(0, -1080, 1920, 1080));
    EXPECT_EQ(below.geometry.taskbarTop, -1080 + 8 + 46);
}

TEST(WindowLiftGeometryTest, RectanglesAreWrittenInTheirShortestExactForm) {
    EXPECT_EQ(wla::describe(Rect(0, 25, 1440, 875)), "(0.0, 25.0, 1440.0, 875.0)");
    EXPECT_EQ(wla::describe(Rect(0.5, -3, 0.1, 1e21)), "(0.5, -3.0, 0.1, 1e+21)");
}

TEST(WindowLiftEasingTest, ProgressAndEasingStayWithinTheirBounds) {
    EXPECT_EQ(wla::easeInOutCubic(kNaN), 0);
    EXPECT_EQ(wla::easeInOutCubic(-1), 0);
    EXPECT_EQ(wla::easeInOutCubic(0.25), 4 * 0.25 * 0.25 * 0.25);
    EXPECT_EQ(wla::easeInOutCubic(0.75), 1 - 0.5 * 0.5 * 0.5 / 2);
    EXPECT_EQ(wla::easeInOutCubic(2), 1);
    EXPECT_EQ(wla::remainingProgress(0.75, 0.5), 0.5);
    EXPECT_EQ(wla::remainingProgress(0.25, 0.5), 0);
    EXPECT_EQ(wla::remainingProgress(0.5, 1), 1);
    EXPECT_EQ(wla::remainingProgress(kInf, 0), 0);
    // A step never overshoots the size the window has or the target, whatever the easing says.
    EXPECT_EQ(clampedStepFrame(Rect(0, 0, 100, 900), Rect(0, 0, 100, 800), Rect(0, 0, 100, 700)),
              Rect(0, 0, 100, 800));
}

} // namespace
} // namespace wrenfold
