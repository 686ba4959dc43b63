#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "strip/StripDragBridge.h"
#include "support/SimDesktopTest.h"

#include <gtest/gtest.h>

namespace wrenfold::testing {
namespace {

using Mode = stripdrag::DrawerDragOutMode;

struct StripDragBridgeTest : SimDesktopTest {
    KeptAppStore kept{platform.defaults, platform.log};
    MessagingAppStore messaging{platform.defaults, workspace};
};

// How a drawer application may leave the drawer for the strip, in the order the reasons are checked.
TEST_F(StripDragBridgeTest, DrawerDragOutModes) {
    kept.add("com.example.kept");
    messaging.add("com.example.chat");
    messaging.add("com.example.quietchat");
    StripProjection projection;
    projection.snapshotBundleIDs = {"com.example.running"};
    const std::set<std::string> running{"com.example.chat", "com.example.running"};
    const std::pair<std::string, Mode> cases[] = {
        {"", Mode::reject},
        {"com.example.chat", Mode::releaseToMessaging},
        {"com.example.quietchat", Mode::reject}, // neither kept nor running
        {"com.example.kept", Mode::keepPlacement},
        {"com.example.running", Mode::keepPlacement},
        {"com.example.unknown", Mode::reject},
    };
    for (const auto& [bundleID, mode] : cases) {
        SCOPED_TRACE(bundleID);
        EXPECT_EQ(stripdrag::drawerDragOutMode(bundleID, projection, messaging, kept, running), mode);
    }
}

// A drawer icon enters the strip within 8 pt of it and leaves it only 24 pt or more away.
TEST_F(StripDragBridgeTest, DrawerIconsEnterNearTheStripAndLeaveFartherAway) {
    const platform::Rect strip(100, 0, 400, 60);
    const double height = 54;
    struct Case {
        platform::Point at;
        bool enters, leaves;
    };
    const Case cases[] = {
        {{300, 30}, true, false},  {{300, -8}, true, false}, {{300, -10}, false, false},
        {{300, -25}, false, true}, {{300, 76}, true, false}, {{300, 101}, false, true},
        {{90, 30}, false, false},  {{75, 30}, false, true},  {{562, 30}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        EXPECT_EQ(stripdrag::drawerDragEnters(strip, c.at, height), c.enters);
        EXPECT_EQ(stripdrag::drawerDragLeaves(strip, c.at, height), c.leaves);
    }
}

// The dragged chip moves before a neighbour when over its left half, after it when over its right half.
TEST_F(StripDragBridgeTest, DraggedChipsMoveBesideTheChipUnderThePointer) {
    StripProjection projection;
    projection.liveOrderIDs = {"a", "b", "c"};
    const StripFrameBox::Frames frames{
        {"a", {0, 0, 50, 50}}, {"b", {50, 0, 50, 50}}, {"c", {100, 0, 50, 50}}};
    const std::vector<std::string> order{"a", "b", "c"};
    EXPECT_EQ(stripdrag::reorderedLiveOrder(order, projection, "a", frames, {130, 25}),
              (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(stripdrag::reorderedLiveOrder(order, projection, "c", frames, {60, 25}),
              (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_FALSE(stripdrag::reorderedLiveOrder(order, projection, "a", frames, {20, 25})); // over itself
    EXPECT_FALSE(stripdrag::reorderedLiveOrder(order, projection, "a", frames, {60, 25})); // already before b
}

} // namespace
} // namespace wrenfold::testing
