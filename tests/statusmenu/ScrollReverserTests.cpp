#include "platform/sim/SimEventTaps.h"
#include "statusmenu/ScrollReverserMonitor.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wrenfold {
namespace {

using platform::ScrollWheelEvent;

struct ScrollReverserTest : ::testing::Test {
    testing::TestPlatform platform;
    platform::SimEventTaps taps;
    std::vector<std::string> printed;
    bool traces = false;
    std::unique_ptr<ScrollReverserMonitor> monitor;

    ScrollReverserMonitor& make() {
        monitor = std::make_unique<ScrollReverserMonitor>(ScrollReverserMonitor::Services{
            .taps = taps,
            .clock = platform.clock,
            .log = platform.log,
            .traces = traces,
            .printLine = [this](const std::string& line) { printed.push_back(line); }});
        return *monitor;
    }
};

TEST(NegatedScrollDeltas, FlipsEveryDeltaAndSaturatesTheSmallestInteger) {
    const auto min = std::numeric_limits<std::int64_t>::min();
    const auto result = negatedScrollDeltas({false, 3, -1, min, 0, 0.0, 2.5});
    EXPECT_EQ(result.deltaAxis1, -3);
    EXPECT_EQ(result.deltaAxis2, 1);
    EXPECT_EQ(result.pointDeltaAxis1, std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(std::signbit(result.fixedDeltaAxis1)); // 0.0 becomes -0.0
    EXPECT_EQ(result.fixedDeltaAxis2, -2.5);
}

TEST_F(ScrollReverserTest, WheelScrollsAreReversedTrackpadsPassAndStopEndsTheTap) {
    auto& reverser = make();
    reverser.start();
    reverser.start(); // a second start changes nothing
    EXPECT_EQ(taps.liveTaps(), 1u);
    EXPECT_TRUE(reverser.isRunning());

    EXPECT_EQ(taps.scroll({false, 3, 0, 12, 0, 3.0, 0}).deltaAxis1, -3);
    const ScrollWheelEvent trackpad{true, 3, 0, 12, 0, 3.0, 0};
    EXPECT_EQ(taps.scroll(trackpad), trackpad);

    reverser.stop();
    EXPECT_EQ(taps.liveTaps(), 0u);
    EXPECT_FALSE(reverser.isRunning());
    EXPECT_EQ(taps.scroll({false, 3, 0, 0, 0, 0, 0}).deltaAxis1, 3);
}

TEST_F(ScrollReverserTest, TraceShowsTheFirstTenEventsOfAStart) {
    traces = true;
    make().start();
    for (int i = 0; i < 12; ++i)
        taps.scroll({i % 2 == 0, 3, 0, 12, 0, 1.5, 0});
    ASSERT_EQ(printed.size(), 10u);
    EXPECT_EQ(printed[0], "[scrollrev] cont=1 axis1=3 point1=12 fixed1=1.500000");
}

TEST_F(ScrollReverserTest, ATapTheSystemKeepsDisablingIsFusedAfterThreeRecoveries) {
    auto& reverser = make();
    reverser.start();
    for (int i = 0; i < 3; ++i) {
        taps.disableTaps(platform::TapDisableReason::timeout);
        EXPECT_TRUE(reverser.isRunning()) << i;
        platform.scheduler.advance(10);
    }
    taps.disableTaps(platform::TapDisableReason::timeout);
    EXPECT_FALSE(reverser.isRunning());
    EXPECT_EQ(platform.log.count("scroll-tap-fused type=4294967294"), 1u);
    // Fused for good, even once the window has passed.
    platform.scheduler.advance(120);
    taps.disableTaps(platform::TapDisableReason::userInput);
    EXPECT_FALSE(reverser.isRunning());
}

TEST_F(ScrollReverserTest, ATapThatCannotBeCreatedIsLoggedAndTheReverserStaysOff) {
    taps.setRefusesTaps(true);
    auto& reverser = make();
    reverser.start();
    EXPECT_FALSE(reverser.isRunning());
    EXPECT_EQ(platform.log.count("scroll-tap-create-failed"), 1u);
}

} // namespace
} // namespace wrenfold
