#include "StripDesktopFixture.h"

#include "stores/KeptAppStore.h"
#include "strip/StripExternalDrop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace wrenfold::testing {
namespace {

using ::testing::ElementsAre;

// The drop state over a strip with three 40-point chips from x = 7 and the Trash at x = 200.
struct ExternalDropTests : ::testing::Test {
    TestPlatform platform;
    StripFrameBox frames;
    int changes = 0;
    int gapChanges = 0;
    StripExternalDrop drop{{.scheduler = platform.scheduler,
                            .frames = frames,
                            .showTrash = true,
                            .changed = [this] { ++changes; },
                            .onAppGapPresenceChange = [this] { ++gapChanges; }}};

    void SetUp() override {
        frames.chipFrames = {{"a", platform::Rect(7, 0, 40, 54)},
                             {"b", platform::Rect(49, 0, 40, 54)},
                             {"c", platform::Rect(91, 0, 40, 54)}};
        frames.trashFrame = platform::Rect(200, 0, 40, 54);
        frames.stripRootScreenRect = platform::Rect(100, 0, 300, 54);
    }

    static StripDropTarget target(StripDropTarget::Kind kind, int index = 0) {
        StripDropTarget t;
        t.kind = kind;
        t.insertIndex = index;
        return t;
    }
};

TEST_F(ExternalDropTests, AnApplicationsGhostGoesBeforeOrAfterTheNearestChipButNotOverTheRightZone) {
    drop.beginHover(target(StripDropTarget::Kind::keepApp), true);
    EXPECT_EQ(frames.dropRightZoneScreenMinX, 300);   // the strip's left edge plus the Trash's
    EXPECT_EQ(drop.frozenStripWidth(), std::nullopt); // a new application chip leaves the width free

    struct Case {
        double x;
        std::optional<int> index;
    };
    for (const auto& c :
         {Case{10, 0}, Case{30, 1}, Case{95, 2}, Case{125, 3}, Case{199, 3}, Case{200, std::nullopt}}) {
        drop.updateGhost(target(StripDropTarget::Kind::keepApp), "com.x", false, c.x);
        EXPECT_EQ(drop.ghost() ? std::optional(drop.ghost()->insertIndex) : std::nullopt, c.index) << c.x;
    }
    drop.updateGhost(target(StripDropTarget::Kind::keepApp), "com.x", false, 30);
    drop.updateGhost(target(StripDropTarget::Kind::trash), "com.x", false, 30);
    EXPECT_EQ(drop.ghost(), std::nullopt);
    // The gap opened and closed with each appearance of the ghost.
    EXPECT_EQ(gapChanges % 2, 0);
    EXPECT_GT(gapChanges, 0);
}

TEST_F(ExternalDropTests, AHoverWithoutTargetsEndsAfterTheWatchdogAndACommittedGhostAfterItsTimeout) {
    // A document drag holds the strip at its width.
    drop.beginHover(target(StripDropTarget::Kind::none), false);
    EXPECT_EQ(drop.frozenStripWidth(), 300);
    drop.updateGhost(target(StripDropTarget::Kind::pin, 2), std::nullopt, true, 150);
    EXPECT_EQ(drop.ghost(), (StripDropGhost{StripDropGhost::Zone::folder, "", 2}));
    platform.scheduler.advance(0.3);
    drop.setTarget(target(StripDropTarget::Kind::pin, 2)); // re-arms the watchdog
    platform.scheduler.advance(0.34);
    EXPECT_TRUE(drop.isHoverActive());
    platform.scheduler.advance(0.02);
    EXPECT_FALSE(drop.isHoverActive());
    EXPECT_EQ(drop.target(), std::nullopt);
    EXPECT_EQ(drop.ghost(), std::nullopt);
    EXPECT_EQ(drop.frozenStripWidth(), std::nullopt);

    // A committed drop leaves its ghost for at most 1 s; an uncommitted one clears it at once.
    drop.beginHover(target(StripDropTarget::Kind::keepApp), true);
    drop.updateGhost(target(StripDropTarget::Kind::keepApp), "com.x", false, 30);
    drop.endHover(true);
    platform.scheduler.advance(0.99);
    EXPECT_TRUE(drop.ghost());
    platform.scheduler.advance(0.02);
    EXPECT_EQ(drop.ghost(), std::nullopt);
    drop.beginHover(target(StripDropTarget::Kind::keepApp), true);
    drop.updateGhost(target(StripDropTarget::Kind::keepApp), "com.x", false, 30);
    drop.endHover(false);
    EXPECT_EQ(drop.ghost(), std::nullopt);
}

TEST(NearestFrameTests, TheNearestMiddleWinsAndTheFirstIdentifierOnATie) {
    const StripFrameBox::Frames frames = {{"b", platform::Rect(0, 0, 10, 10)},
                                          {"a", platform::Rect(0, 0, 10, 10)},
                                          {"z", platform::Rect(50, 0, 0, 10)}};
    EXPECT_EQ(nearestFrameByMidX(frames, 7), (std::pair<std::optional<std::string>, bool>{"a", true}));
    EXPECT_EQ(nearestFrameByMidX({}, 7), (std::pair<std::optional<std::string>, bool>{std::nullopt, false}));
}

using StripDrops = StripDesktopTest;

TEST_F(StripDrops, DroppedApplicationsAreKeptWhereTheyLandAndOtherItemsChangeNothing) {
    install("com.example.player");
    install("com.example.radio");
    open(launch("com.example.editor"), "Notes");
    auto& view = startStrip();
    const auto editorChip = view.projection().liveOrderIDs.front();
    const auto* editorSlot = view.rowLayout().slot(editorChip);
    const double leftOfEditor = editorSlot->frame.minX() + 2;
    const std::vector<std::string> apps = {"/Applications/com.example.player.app",
                                           "/Applications/com.example.radio.app"};

    // While hovering, the ghost opens a 40-point slot before the editor.
    view.externalDragMoved(apps, leftOfEditor);
    ASSERT_TRUE(view.externalDropState().ghost());
    EXPECT_EQ(view.externalDropState().ghost()->insertIndex, 0);
    const auto ghost = std::ranges::find(view.chips(), StripChip::Kind::dropGhost, &StripChip::kind);
    ASSERT_NE(ghost, view.chips().end());
    EXPECT_EQ(view.rowLayout().slot(ghost->entryID)->frame.size.width, 40);

    EXPECT_EQ(view.externalDrop(apps, leftOfEditor), 2u);
    EXPECT_THAT(view.projection().liveOrderIDs,
                ElementsAre("app-com.example.player", "app-com.example.radio", editorChip));
    EXPECT_EQ(view.landingEntryIDs(),
              (std::set<std::string>{"app-com.example.player", "app-com.example.radio"}));
    EXPECT_EQ(view.externalDropState().ghost(), std::nullopt);
    platform.scheduler.advance(0.61);
    EXPECT_TRUE(view.landingEntryIDs().empty());

    // A document has no place on the strip: the drop changes nothing and says so.
    const auto before = view.projection().liveOrderIDs;
    EXPECT_EQ(view.externalDrop({"/Users/me/notes.txt"}, leftOfEditor), 0u);
    EXPECT_EQ(view.projection().liveOrderIDs, before);
    // So does dropping an application that is already kept.
    EXPECT_EQ(view.externalDrop({apps.front()}, leftOfEditor), 0u);
}

} // namespace
} // namespace wrenfold::testing
