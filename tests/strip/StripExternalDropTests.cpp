#include "StripDesktopFixture.h"

#include "folders/PinnedFolderStore.h"
#include "platform/sim/SimPointer.h"
#include "stores/KeptAppStore.h"
#include "strip/StripExternalDrop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <fstream>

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
                            .showTrash = [] { return true; },
                            .changed = [this] { ++changes; },
                            .onAppGapPresenceChange = [this] { ++gapChanges; }}};

    void SetUp() override {
        frames.chipFrames = {{"a", platform::Rect(7, 0, 40, 54)},
                             {"b", platform::Rect(49, 0, 40, 54)},
                             {"c", platform::Rect(91, 0, 40, 54)}};
        frames.trashFrame = platform::Rect(200, 0, 40, 54);
        frames.stripRootScreenRect = platform::Rect(100, 0, 300, 54);
    }
};

const StripDropRouting::Target keepApp = StripDropRouting::KeepApp{};
const StripDropRouting::Target none = StripDropRouting::None{};
const StripDropRouting::Target trash = StripDropRouting::Trash{};

TEST_F(ExternalDropTests, AnApplicationsGhostGoesBeforeOrAfterTheNearestChipButNotOverTheRightZone) {
    drop.beginHover(keepApp);
    EXPECT_EQ(frames.dropRightZoneScreenMinX, 300); // the strip's left edge plus the Trash's
    EXPECT_EQ(drop.frozenStripWidth(), 300);
    drop.keepWidthFree(); // a new application chip needs the room
    EXPECT_EQ(drop.frozenStripWidth(), std::nullopt);

    struct Case {
        double x;
        std::optional<int> index;
    };
    for (const auto& c :
         {Case{10, 0}, Case{30, 1}, Case{95, 2}, Case{125, 3}, Case{199, 3}, Case{200, std::nullopt}}) {
        drop.updateGhost(keepApp, "com.x", false, c.x);
        EXPECT_EQ(drop.ghost() ? std::optional(drop.ghost()->insertIndex) : std::nullopt, c.index) << c.x;
    }
    drop.updateGhost(keepApp, "com.x", false, 30);
    drop.updateGhost(trash, "com.x", false, 30);
    EXPECT_EQ(drop.ghost(), std::nullopt);
    // The gap opened and closed with each appearance of the ghost.
    EXPECT_EQ(gapChanges % 2, 0);
    EXPECT_GT(gapChanges, 0);
}

TEST_F(ExternalDropTests, AHoverWithoutTargetsEndsAfterTheWatchdogAndACommittedGhostAfterItsTimeout) {
    // A document drag holds the strip at its width.
    drop.beginHover(none);
    EXPECT_EQ(drop.frozenStripWidth(), 300);
    drop.updateGhost(StripDropRouting::Pin{2}, std::nullopt, true, 150);
    EXPECT_EQ(drop.ghost(), (StripDropGhost{StripDropGhost::Zone::folder, "", 2}));
    platform.scheduler.advance(0.3);
    drop.setTarget(StripDropRouting::Pin{2}); // re-arms the watchdog
    platform.scheduler.advance(0.34);
    EXPECT_TRUE(drop.isHoverActive());
    platform.scheduler.advance(0.02);
    EXPECT_FALSE(drop.isHoverActive());
    EXPECT_EQ(drop.target(), std::nullopt);
    EXPECT_EQ(drop.ghost(), std::nullopt);
    EXPECT_EQ(drop.frozenStripWidth(), std::nullopt);

    // A committed drop leaves its ghost for at most 1 s; an uncommitted one clears it at once.
    drop.beginHover(keepApp);
    drop.updateGhost(keepApp, "com.x", false, 30);
    drop.endHover(true);
    platform.scheduler.advance(0.99);
    EXPECT_TRUE(drop.ghost());
    platform.scheduler.advance(0.02);
    EXPECT_EQ(drop.ghost(), std::nullopt);
    drop.beginHover(keepApp);
    drop.updateGhost(keepApp, "com.x", false, 30);
    drop.endHover(false);
    EXPECT_EQ(drop.ghost(), std::nullopt);
}

// A drag from another X program reports the pointer only when it moves: held still, button down, over the
// strip, its gap stays; once the pointer moves without a report, or the button comes up, the watchdog ends
// it.
TEST_F(ExternalDropTests, ADragHeldStillOverTheStripKeepsItsGapUntilItMovesAwayOrLetsGo) {
    platform::SimPointer pointer({150, 20});
    StripExternalDrop held{{.scheduler = platform.scheduler,
                            .frames = frames,
                            .showTrash = [] { return true; },
                            .changed = [] {},
                            .onAppGapPresenceChange = [] {},
                            .heldPointer = [&] { return platform::heldPointerLocation(pointer); }}};
    const auto hover = [&] {
        held.beginHover(keepApp);
        held.keepWidthFree();
        held.updateGhost(keepApp, "com.x", false, 50);
    };
    pointer.setButtonDown(true);
    hover();
    platform.scheduler.advance(5);
    EXPECT_TRUE(held.isHoverActive());
    EXPECT_TRUE(held.ghost());

    // It moved on without a report: the drag left for somewhere that does not tell the strip.
    pointer.warpTo({600, 300});
    platform.scheduler.advance(0.36);
    EXPECT_FALSE(held.isHoverActive());
    EXPECT_EQ(held.ghost(), std::nullopt);

    // Let go where it rested, with no drop reported: the drag is gone.
    pointer.warpTo({150, 20});
    hover();
    pointer.setButtonDown(false);
    platform.scheduler.advance(0.36);
    EXPECT_FALSE(held.isHoverActive());
}

TEST(NearestFrameTests, TheNearestMiddleWinsAndTheFirstIdentifierOnATie) {
    const StripFrameBox::Frames frames = {{"b", platform::Rect(0, 0, 10, 10)},
                                          {"a", platform::Rect(0, 0, 10, 10)},
                                          {"z", platform::Rect(50, 0, 0, 10)}};
    EXPECT_EQ(nearestFrameByMidX(frames, 7), (std::pair<std::optional<std::string>, bool>{"a", true}));
    EXPECT_EQ(nearestFrameByMidX({}, 7), (std::pair<std::optional<std::string>, bool>{std::nullopt, false}));
}

// Qt drags from another application over the real strip widget.
struct StripDrops : StripDesktopTest {
    QMimeData data;

    QWidget& surface() { return *strip->childAt(strip->barRect().center().toPoint()); }
    QPointF at(double stripX) { return {stripX, strip->barRect().height() / 2}; }

    void dragTo(double stripX, bool enter) {
        if (enter) {
            QDragEnterEvent event(at(stripX).toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QCoreApplication::sendEvent(&surface(), &event);
        } else {
            QDragMoveEvent event(at(stripX).toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&surface(), &event);
        }
    }
    bool dropAt(double stripX) {
        QDropEvent event(at(stripX), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&surface(), &event);
        platform.settle(); // the commit runs on the next turn
        return event.isAccepted();
    }
    void carry(const std::vector<std::string>& paths) {
        QList<QUrl> urls;
        for (const auto& path : paths) {
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
        }
        data.setUrls(urls);
    }
};

// On X11 another program's drag reports nothing while it rests: held still with the button down, its
// placeholder stays; once the button is up the watchdog takes it away.
TEST_F(StripDrops, AnApplicationHeldStillOverTheStripKeepsItsPlaceholder) {
    install("com.example.player");
    open(launch("com.example.editor"), "Notes");
    auto& view = startStrip();
    carry({"/Applications/com.example.player.app"});
    pointer.setButtonDown(true);
    dragTo(5, true);
    dragTo(6, false);
    ASSERT_TRUE(view.externalDropState().ghost());
    platform.scheduler.advance(3);
    EXPECT_TRUE(view.externalDropState().isHoverActive());
    EXPECT_TRUE(view.externalDropState().ghost());
    pointer.setButtonDown(false);
    platform.scheduler.advance(0.4);
    EXPECT_FALSE(view.externalDropState().ghost());
}

TEST_F(StripDrops, DroppedApplicationsAreKeptWhereTheyLandAndADocumentChangesNothing) {
    install("com.example.player");
    install("com.example.radio");
    open(launch("com.example.editor"), "Notes");
    auto& view = startStrip();
    const auto editorChip = view.projection().liveOrderIDs->front();
    const double leftOfEditor = view.rowLayout().slot(editorChip)->frame.minX() + 2;
    carry({"/Applications/com.example.player.app", "/Applications/com.example.radio.app"});

    // While hovering, a 40-point placeholder opens before the editor.
    dragTo(leftOfEditor, true);
    dragTo(leftOfEditor + 1, false);
    ASSERT_TRUE(view.externalDropState().ghost());
    EXPECT_EQ(view.externalDropState().ghost()->insertIndex, 0);
    const auto ghost = std::ranges::find(view.chips(), StripChip::Kind::dropGhost, &StripChip::kind);
    ASSERT_NE(ghost, view.chips().end());
    EXPECT_EQ(view.rowLayout().slot(ghost->entryID)->frame.size.width, 40);

    EXPECT_TRUE(dropAt(leftOfEditor + 1));
    EXPECT_THAT(*view.projection().liveOrderIDs,
                ElementsAre("app-com.example.player", "app-com.example.radio", editorChip));
    EXPECT_EQ(view.landingEntryIDs(),
              (std::set<std::string>{"app-com.example.player", "app-com.example.radio"}));
    EXPECT_EQ(view.externalDropState().ghost(), std::nullopt);
    platform.scheduler.advance(0.61);
    EXPECT_TRUE(view.landingEntryIDs().empty());

    // A document has no place on this strip: the drop is refused and nothing changes.
    const auto before = view.projection().liveOrderIDs;
    carry({"/Users/me/notes.txt"});
    dragTo(leftOfEditor, true);
    EXPECT_FALSE(dropAt(leftOfEditor));
    EXPECT_EQ(view.projection().liveOrderIDs, before);
    platform.scheduler.advance(0.36); // the hover's watchdog ends it
    EXPECT_FALSE(view.externalDropState().isHoverActive());
}

// Folders dropped in the gap before a pinned one are pinned there in their dragged order; a file among them
// is not pinned and takes no place.
TEST_F(StripDrops, APinDropPinsOnlyTheFoldersInTheirOrder) {
    const auto home = platform.home.path();
    for (const auto* name : {"Kept", "A", "B"}) {
        std::filesystem::create_directory(home / name);
    }
    std::ofstream(home / "notes.txt") << "x";
    auto& view = startStrip();
    auto& folders = delegate->pinnedFolderStore();
    folders.append((home / "Kept").string());
    platform.settle();
    const auto kept = std::ranges::find(folders.folderPaths(), (home / "Kept").string());
    const auto index = kept - folders.folderPaths().begin();
    const double leftOfKept = view.rowLayout().slot("folder-" + *kept)->frame.minX() - 2;
    carry({(home / "A").string(), (home / "notes.txt").string(), (home / "B").string()});

    dragTo(leftOfKept, true);
    ASSERT_TRUE(dropAt(leftOfKept));
    const auto& paths = folders.folderPaths();
    ASSERT_GE(paths.size(), static_cast<std::size_t>(index + 3));
    EXPECT_EQ(paths[index], (home / "A").string());
    EXPECT_EQ(paths[index + 1], (home / "B").string());
    EXPECT_EQ(paths[index + 2], (home / "Kept").string());
    EXPECT_EQ(std::ranges::count(paths, (home / "notes.txt").string()), 0);
}

} // namespace
} // namespace wrenfold::testing

namespace wrenfold::testing {
namespace {

// Files dragged over the Trash chip ease it into its drop look over 0.12 s and out again when the drag
// leaves; dragged volumes turn it into the eject button. In the quiet hover style it grows when hovered,
// and it presses down.
TEST_F(StripDrops, TheTrashChipEasesIntoItsDropLookShowsEjectForVolumesGrowsAndPresses) {
    auto& view = startStrip();
    const auto found = std::ranges::find(view.chips(), StripChip::Kind::trash, &StripChip::kind);
    ASSERT_NE(found, view.chips().end());
    const StripChip trashChip = *found;
    const auto frame = view.rowLayout().slot(trashChip.entryID)->frame;
    const auto look = [&] { return view.zoneLook(trashChip); };
    const auto file = platform.home.path() / "note.txt";
    std::ofstream(file) << "x";
    carry({file.string()});

    dragTo(frame.midX(), true);
    dragTo(frame.midX() + 1, false);
    EXPECT_EQ(look().dropProgress, 0);
    platform.scheduler.advance(0.06);
    EXPECT_GT(look().dropProgress, 0.2);
    EXPECT_LT(look().dropProgress, 0.8);
    platform.scheduler.advance(0.07);
    EXPECT_EQ(look().dropProgress, 1);
    EXPECT_FALSE(look().showsEject);
    // The drag goes quiet and the hover ends: the look eases out.
    platform.scheduler.advance(0.4);
    EXPECT_EQ(look().dropProgress, 0);

    carry({"/proc"});
    dragTo(frame.midX(), true);
    EXPECT_TRUE(look().showsEject);
    platform.scheduler.advance(0.5);
    EXPECT_FALSE(look().showsEject) << "the drag has left";

    delegate->settingsStore().setHoverStyle(HoverStyle::quiet);
    view.pointerMoved(platform::Point{frame.midX(), frame.midY()});
    platform.scheduler.advance(0.13);
    EXPECT_DOUBLE_EQ(look().hoverScale, 1.1);
    view.pointerPressed(platform::Point{frame.midX(), frame.midY()});
    platform.scheduler.advance(0.09);
    EXPECT_DOUBLE_EQ(look().pressScale, 0.93);
}

} // namespace
} // namespace wrenfold::testing
