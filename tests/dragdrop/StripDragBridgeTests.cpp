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
    projection.snapshotBundleIDs.edit() = {"com.example.running"};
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

// A chip dragged off the strip gives up its slot only well away from it, and takes it back close to it.
TEST_F(StripDragBridgeTest, ADraggedChipsSlotZoneHasAHysteresisBandAroundTheStrip) {
    using Zone = stripdrag::SlotZone;
    const platform::Rect strip(100, 0, 500, 54);
    const std::pair<platform::Point, Zone> cases[] = {
        {{92, 20}, Zone::inside},  {{80, 20}, Zone::band},   {{75, 20}, Zone::outside},
        {{662, 20}, Zone::inside}, {{670, 20}, Zone::band},  {{679, 20}, Zone::outside},
        {{300, 54}, Zone::inside}, {{300, 58}, Zone::band},  {{300, 61}, Zone::outside},
        {{300, -8}, Zone::inside}, {{300, -20}, Zone::band}, {{300, -25}, Zone::outside},
    };
    for (const auto& [at, zone] : cases) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        EXPECT_EQ(stripdrag::draggedChipSlotZone(strip, at, 54), zone);
    }
}

// The dragged chip moves before a neighbour when over its left half, after it when over its right half.
TEST_F(StripDragBridgeTest, DraggedChipsMoveBesideTheChipUnderThePointer) {
    StripProjection projection;
    projection.liveOrderIDs.edit() = {"a", "b", "c"};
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

// A messaging chip moves beside a neighbour within 6 pt of it; a folder chip beside the folder under it.
TEST_F(StripDragBridgeTest, MessagingAndFolderChipsMoveBesideTheirNeighbours) {
    const std::vector<std::string> ids{"chat", "mail"};
    const StripFrameBox::Frames chips{{"chat", {0, 0, 40, 40}}, {"mail", {40, 0, 40, 40}}};
    using Target = std::optional<std::pair<std::string, bool>>;
    EXPECT_EQ(stripdrag::messagingReorderTarget(ids, "chat", chips, {70, 20}), Target({"mail", true}));
    EXPECT_EQ(stripdrag::messagingReorderTarget(ids, "mail", chips, {-5, 20}), Target({"chat", false}));
    EXPECT_EQ(stripdrag::messagingReorderTarget(ids, "chat", chips, {85, 20}), Target({"mail", true}));
    EXPECT_FALSE(stripdrag::messagingReorderTarget(ids, "chat", chips, {87, 20}));
    EXPECT_FALSE(stripdrag::messagingReorderTarget(ids, "chat", chips, {20, 20})); // over itself

    const StripFrameBox::Frames folders{{"folder-/a", {200, 0, 40, 40}}, {"folder-/b", {240, 0, 40, 40}}};
    EXPECT_EQ(stripdrag::folderReorderTarget("/a", folders, {270, 20}), Target({"/b", true}));
    EXPECT_EQ(stripdrag::folderReorderTarget("/b", folders, {210, 20}), Target({"/a", false}));
    EXPECT_FALSE(stripdrag::folderReorderTarget("/a", folders, {220, 20}));
    EXPECT_FALSE(stripdrag::folderReorderTarget("/a", folders, {285, 20}));
}

// The folder zone begins at the first folder chip; without one only while the dragged folder's slot is
// collapsed here, at the Trash chip or, with the Trash hidden, at the strip's end.
TEST_F(StripDragBridgeTest, TheFolderZoneEdge) {
    StripFrameBox box;
    box.stripRootScreenRect = {100, 0, 600, 60};
    box.trashFrame = {540, 5, 50, 50};
    EXPECT_EQ(stripdrag::folderZoneMinX(box, true, true), 540);
    EXPECT_EQ(stripdrag::folderZoneMinX(box, true, false), 600);
    EXPECT_FALSE(stripdrag::folderZoneMinX(box, false, true));
    box.folderChipFrames = {{"folder-/b", {480, 5, 50, 50}}, {"folder-/a", {420, 5, 50, 50}}};
    EXPECT_EQ(stripdrag::folderZoneMinX(box, false, true), 420);

    const FolderChipDropGeometry geometry{box.stripRootScreenRect, 420};
    EXPECT_EQ(folderChipDropZone(geometry, {530, 30}), FolderChipDropZone::folderZone);
    EXPECT_EQ(folderChipDropZone(geometry, {510, 30}), FolderChipDropZone::liveZone);
    EXPECT_EQ(folderChipDropZone(geometry, {530, 70}), FolderChipDropZone::outsideStrip);
    EXPECT_EQ(folderChipDropZone({}, {530, 30}), FolderChipDropZone::outsideStrip);
}

// The carrier starts as the chip looks: grown by the quiet hover from the chip's bottom, and pressed.
TEST_F(StripDragBridgeTest, DraggedChipsStartAtTheirVisibleScale) {
    using Start = stripdrag::DragStartScale;
    const platform::Rect chip(0, 0, 60, 50);
    const struct {
        platform::Rect frame;
        bool hovered, pressDown;
        DragSource source;
        Start start;
    } cases[] = {
        {chip, true, true, DragSource::strip, {0.93 * 1.1, 50 * 0.1 * 0.5 * 0.93}},
        {chip, true, false, DragSource::messaging, {1.1, 50 * 0.1 * 0.5}},
        {{0, 0, 120, 50}, true, false, DragSource::strip, {1.05, 50 * 0.05 * 0.5}},
        {chip, false, true, DragSource::strip, {0.93, 0}},
        {chip, false, false, DragSource::strip, {1, 0}},
        {chip, true, true, DragSource::folder, {1.1, 50 * 0.1 * 0.5}}, // folders show no press
        {{0, 0, 0, 50}, true, false, DragSource::folder, {1.1, 50 * 0.1 * 0.5}},
    };
    for (const auto& c : cases) {
        const auto start = stripdrag::dragStartScale(c.frame, 1, c.hovered, c.pressDown, c.source);
        EXPECT_NEAR(start.factor, c.start.factor, 1e-9);
        EXPECT_NEAR(start.shift, c.start.shift, 1e-9);
    }
}

} // namespace
} // namespace wrenfold::testing
