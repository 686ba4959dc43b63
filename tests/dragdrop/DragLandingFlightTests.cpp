#include "dragdrop/DragLandingFlight.h"
#include "platform/Environment.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

// Longer flights take longer and ease harder, saturating at 300 pt.
TEST(DragLandingFlight, ReturnFlightShapeFollowsItsLength) {
    struct Case {
        double length;
        double duration;
        DragLandingCurve curve;
    };
    const Case cases[] = {
        {500, 0.5, {0.2, 0.9, 0.3, 1.0}},
        {300, 0.5, {0.2, 0.9, 0.3, 1.0}},
        {75, 0.41, {0.225, 0.68, 0.375, 0.97}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const auto flight = returnFlight({0, 0}, {c.length, 0}, 0.82, {});
        EXPECT_NEAR(flight.duration, c.duration, 1e-9);
        EXPECT_NEAR(flight.curve.c0x, c.curve.c0x, 1e-9);
        EXPECT_NEAR(flight.curve.c0y, c.curve.c0y, 1e-9);
        EXPECT_NEAR(flight.curve.c1x, c.curve.c1x, 1e-9);
        EXPECT_NEAR(flight.curve.c1y, c.curve.c1y, 1e-9);
        EXPECT_EQ(flight.fromScale, 0.82);
        EXPECT_EQ(flight.toScale, 1.0);
        EXPECT_EQ(flight.toOpacity, 1.0);
    }
}

TEST(DragLandingFlight, StashShrinksAndFadesIntoTheCapsule) {
    const auto flight = stashFlight({10, 10}, {200, 780}, 0.82);
    EXPECT_EQ(flight.duration, 0.35);
    EXPECT_EQ(flight.toScale, 0.3);
    EXPECT_EQ(flight.toOpacity, 0.0);
    EXPECT_EQ(flight.curve, (DragLandingCurve{0.25, 0.46, 0.45, 0.94}));
}

TEST(DragLandingFlight, CurveIsClampedAndMonotonic) {
    const DragLandingCurve curve{0.2, 0.9, 0.3, 1.0};
    EXPECT_EQ(curve.value(-1), 0);
    EXPECT_EQ(curve.value(2), 1);
    double previous = 0;
    for (double f = 0.05; f < 1; f += 0.05) {
        EXPECT_GE(curve.value(f), previous);
        previous = curve.value(f);
    }
    // This curve races ahead early: most of the way is covered in the first third.
    EXPECT_GT(curve.value(0.33), 0.75);
}

TEST(DragLandingFlight, DurationsFromTheSwitch) {
    const DragFlightDurations defaults{};
    const std::pair<std::optional<std::string>, DragFlightDurations> cases[] = {
        {std::nullopt, defaults},  {"200, 400", {0.2, 0.4}}, {" 200 ,400 ", {0.2, 0.4}},
        {"400,200", defaults},     {"300", defaults},        {"fast,slow", defaults},
        {"100,200,300", defaults}, {"-100,200", defaults},   {"0,400", defaults},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.value_or("(unset)"));
        platform::Environment environment;
        if (text)
            environment.set("VUZE_DRAG_FLIGHT_MS", *text);
        EXPECT_EQ(DragFlightDurations::fromEnvironment(environment), expected);
    }
}

TEST(DragLandingFlight, FlightSpaceIsMeasuredFromTheScreensTopLeft) {
    const platform::Rect screen(1000, 0, 1000, 800);
    EXPECT_EQ(flightPoint({1100, 700}, screen), (platform::Point{100, 100}));
}

} // namespace
} // namespace wrenfold
