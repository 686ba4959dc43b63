#include "platform/host/QtScheduler.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/x11/X11EventTaps.h"
#include "platform/x11/X11ScrollReversal.h"
#include "support/XServerTest.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>

namespace wrenfold::platform::x11 {
namespace {

TEST(ScrollReversalPlan, WheelDevicesWithThePropertyTurnTheOtherWayTouchpadsAndTheRestAreLeftAlone) {
    const std::vector<PointingDevice> devices = {
        {.id = 6, .name = "USB Mouse", .touchpad = false, .naturalScrolling = false},
        {.id = 7, .name = "Touchpad", .touchpad = true, .naturalScrolling = true},
        {.id = 8, .name = "Trackball", .touchpad = false, .naturalScrolling = true},
        {.id = 4, .name = "Virtual core XTEST pointer", .touchpad = false, .naturalScrolling = std::nullopt},
    };
    EXPECT_EQ(planScrollReversal(devices),
              (ScrollReversalPlan{.reverse = {{6, true}, {8, false}},
                                  .restore = {{6, false}, {8, true}},
                                  .withoutProperty = {"Virtual core XTEST pointer"}}));
    EXPECT_EQ(planScrollReversal({}), ScrollReversalPlan{});
}

class X11ScrollReversalTest : public testing::XServerTest {};

// Xvfb's pointing devices are not libinput's: each is named in the log and keeps its properties, and the
// reverser still runs, so that a device with the property would be reversed.
TEST_F(X11ScrollReversalTest, DevicesWithoutTheNaturalScrollingPropertyAreLoggedAndLeftAlone) {
    QtScheduler scheduler;
    CapturingSystemLog log;
    X11EventTaps taps(server->display(), scheduler, log);
    auto tap = taps.tapScrollWheel([](ScrollWheelEvent&) {}, {});
    ASSERT_NE(tap, nullptr);
    EXPECT_TRUE(tap->isEnabled());
    EXPECT_EQ(log.count("scroll-device-left-alone name=Virtual core XTEST pointer"), 1u)
        << ::testing::PrintToString(log.lines());

    xcb_connection_t* connection = xcb_connect(server->display().c_str(), nullptr);
    const auto devices = X11ScrollReversal::readDevices(connection);
    EXPECT_FALSE(devices.empty());
    EXPECT_TRUE(std::ranges::none_of(devices,
                                     [](const PointingDevice& d) { return d.naturalScrolling.has_value(); }));
    tap.reset();
    EXPECT_EQ(X11ScrollReversal::readDevices(connection), devices);
    xcb_disconnect(connection);
}

} // namespace
} // namespace wrenfold::platform::x11
