#include "platform/Displays.h"

#include <gtest/gtest.h>

namespace wrenfold::platform {
namespace {

// Screens as the toolkit and the X server reported them on a desk with two monitors that give EDID serials
// and one (a projector) that gives none: the panels' screen and the desktop's display of each are one
// display.
TEST(DisplayIdentity, TheToolkitsScreenAndTheServersMonitorOfADisplayHaveOneIdentity) {
    struct Recorded {
        DisplayFacts toolkit; // QScreen's name, serial number and model
        DisplayFacts server;  // the RandR monitor's name
        const char* shown;
    };
    const std::vector<Recorded> desk{
        {{"DP-1", "8CM1234ABCD", "DELL U2720Q"}, {"DP-1", "", ""}, "DELL U2720Q"},
        {{"HDMI-2", "0x01010101", "LG HDR 4K"}, {"HDMI-2", "", ""}, "LG HDR 4K"},
        {{"VGA-1", "", ""}, {"VGA-1", "", ""}, "VGA-1"},
    };
    for (const auto& each : desk) {
        EXPECT_EQ(displayIdentity(each.toolkit), displayIdentity(each.server)) << each.toolkit.connector;
        EXPECT_EQ(displayIdentity(each.toolkit), each.toolkit.connector);
        EXPECT_EQ(displayShownName(each.toolkit), each.shown);
    }
    // A server without RandR has one screen.
    EXPECT_EQ(displayIdentity({}), "screen");
}

} // namespace
} // namespace wrenfold::platform
