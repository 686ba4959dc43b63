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

// A mouse plugged in while the wheel is reversed is reversed too; one reversed before keeps the value it had
// of its own, though it now reads reversed, so switching off gives every device its own value back.
TEST(ScrollReversalPlan, ADevicePluggedInLaterIsReversedAndTheOthersKeepTheirOwnValues) {
    const std::vector<PointingDevice> known = {
        {.id = 6, .name = "USB Mouse", .touchpad = false, .naturalScrolling = false},
    };
    const std::vector<PointingDevice> read = {
        {.id = 6, .name = "USB Mouse", .touchpad = false, .naturalScrolling = true}, // reversed by us
        {.id = 9, .name = "Wireless Mouse", .touchpad = false, .naturalScrolling = false},
    };
    const auto devices = withKnownValues(read, known);
    EXPECT_EQ(planScrollReversal(devices), (ScrollReversalPlan{.reverse = {{6, true}, {9, true}},
                                                               .restore = {{6, false}, {9, false}},
                                                               .withoutProperty = {}}));

    // Another device given the id of one unplugged is read as it is.
    const std::vector<PointingDevice> replaced = {
        {.id = 6, .name = "Trackball", .touchpad = false, .naturalScrolling = true},
    };
    EXPECT_EQ(withKnownValues(replaced, known), replaced);
}

// The record of the devices' own values survives a killed process; the next start gives each recorded device
// its own value back where it still reads reversed. A damaged record is refused, not half read.
TEST(ScrollReversalPlan, TheNextStartPutsBackWhatTheRecordSaysWasReversed) {
    const std::vector<ReversedDevice> record = {{"USB Mouse", false}, {"Trackball", true}};
    const auto text = reversalRecordText(record);
    ASSERT_EQ(parseReversalRecord(text), record);

    const std::vector<PointingDevice> devices = {
        {.id = 6, .name = "USB Mouse", .touchpad = false, .naturalScrolling = true},      // left reversed
        {.id = 8, .name = "Trackball", .touchpad = false, .naturalScrolling = true},      // already its own
        {.id = 9, .name = "Wireless Mouse", .touchpad = false, .naturalScrolling = true}, // not ours
    };
    EXPECT_EQ(leftOverWrites(devices, record), (std::vector<ScrollReversalPlan::Write>{{6, false}}));

    for (const char* damaged : {"", "{", "[]", R"({"devices": [{"name": 3, "naturalScrolling": true}]})",
                                R"({"devices": [{"name": "USB Mouse"}]})"})
        EXPECT_EQ(parseReversalRecord(damaged), std::nullopt) << damaged;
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
