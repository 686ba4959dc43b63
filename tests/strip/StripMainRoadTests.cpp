#include "StripDesktopFixture.h"

#include "chips/ClosureMenuItem.h"
#include "model/StripProjectionRegistry.h"
#include "panels/PanelCoordinator.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "platform/DesktopRoles.h"
#include "runtime/AppRuntime.h"
#include "stores/KeptAppStore.h"
#include "stores/KeptLaunchCommands.h"
#include "stores/StripOrderStore.h"
#include "strip/StripFrameBox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace wrenfold::testing {
namespace {

using Main = StripDesktopTest;

TEST_F(Main, ClickingAWindowChipMinimizesItAtOnceAndClickingAgainBringsItBack) {
    const auto editor = launch("com.example.editor");
    const auto notes = open(editor, "Notes");
    const auto draft = open(editor, "Draft");
    desktop.activateApplication(editor);
    auto& view = startStrip();
    const auto draftChip = chipOf(draft);
    const auto notesChip = chipOf(notes);
    ASSERT_TRUE(chip(draftChip).window);
    ASSERT_TRUE(chip(draftChip).window->labelIsActive);

    // The click shows the press at once; the chip shows minimized before the window server says so.
    click(draftChip);
    EXPECT_TRUE(view.isChipPressed(draftChip));
    EXPECT_FALSE(chip(draftChip).window->labelIsActive);
    EXPECT_FALSE(desktop.window(draft)->minimized);
    run(1.0);
    EXPECT_TRUE(desktop.window(draft)->minimized);
    EXPECT_FALSE(view.isChipPressed(draftChip));
    // Confirmed by the inventory, the chip keeps showing minimized.
    EXPECT_EQ(delegate->runtime().snapshot().windows.at(WindowID::forWindowNumber(draft)).status,
              WindowStatus::minimized);
    EXPECT_FALSE(chip(draftChip).window->labelIsActive);
    EXPECT_FALSE(desktop.window(notes)->minimized); // the other chip's window is untouched
    EXPECT_TRUE(view.rowLayout().slot(notesChip));

    // Clicking again restores and activates it.
    click(draftChip);
    EXPECT_TRUE(chip(draftChip).window->labelIsActive);
    run(2.0);
    EXPECT_FALSE(desktop.window(draft)->minimized);
    EXPECT_EQ(delegate->runtime().snapshot().windows.at(WindowID::forWindowNumber(draft)).status,
              WindowStatus::active);
}

TEST_F(Main, AKeptApplicationsLauncherChipOpensIt) {
    install("com.example.player");
    auto& view = startStrip();
    delegate->keptAppStore().add("com.example.player");
    const auto& launcher = chip("app-com.example.player");
    EXPECT_EQ(launcher.kind, StripChip::Kind::launcher);
    EXPECT_FALSE(launcher.isRunning);

    click("app-com.example.player");
    EXPECT_TRUE(chip("app-com.example.player").isLaunching);
    // A second click while it launches opens nothing more.
    click("app-com.example.player");
    run(2.0);
    EXPECT_EQ(workspace.runningApplications("com.example.player").size(), 1u);
    EXPECT_TRUE(chip("app-com.example.player").isRunning);
    EXPECT_FALSE(view.isChipPressed("app-com.example.player"));
}

// On a desktop whose file manager starts when asked, its kept chip is the launcher chip again once the
// program ends: not running, offering to open it rather than the running program's commands.
TEST_F(Main, AKeptFileManagerThatEndsIsItsLauncherChipAgain) {
    auto roles = platform::DesktopRoles::simulated();
    roles.fileManagerAlwaysRuns = false;
    platform::setDesktopRoles(roles);
    struct RolesRestored {
        ~RolesRestored() { platform::setDesktopRoles(platform::DesktopRoles::simulated()); }
    } restored;
    const std::string files = platform::fileManagerBundleIdentifier();
    install(files);
    withMenuServices = true;
    startStrip();
    delegate->keptAppStore().add(files);
    const std::string id = "app-" + files;
    ASSERT_EQ(chip(id).kind, StripChip::Kind::launcher);
    EXPECT_FALSE(chip(id).isRunning);

    click(id);
    run(1.0);
    const auto running = workspace.runningApplications(files);
    ASSERT_EQ(running.size(), 1u);
    const auto folder = open(running.front().pid, "Documents");
    run(1.0);
    ASSERT_TRUE(chip(chipOf(folder)).window);

    desktop.quitApplication(running.front().pid);
    run(6.0);
    EXPECT_EQ(chip(id).kind, StripChip::Kind::launcher);
    EXPECT_FALSE(chip(id).isRunning);
    EXPECT_EQ(std::ranges::count_if(strip->chips(), [](const StripChip& c) { return c.window.has_value(); }),
              0);
    const auto menu = delegate->strips().chipMenu(chip(id));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->titles().front(), "Open");
    for (const char* stale : {"Go to Folder\u2026", "Connect to Server\u2026", "Hide", "Quit App"})
        EXPECT_EQ(menu->item(stale), nullptr) << stale;
}

// A program without a desktop entry is kept with the command line that started it, and its kept chip starts
// it from there; a program nothing could start again is not offered to be kept.
TEST_F(Main, AProgramWithoutAnEntryIsKeptWithItsCommandLineAndStartedFromIt) {
    const auto calculator = desktop.launchApplication(
        {.bundleIdentifier = "x11.xcalc", .localizedName = "xcalc", .commandLine = {"xcalc", "-rpn"}});
    const auto window = open(calculator, "Calculator");
    const auto eyes = open(desktop.launchApplication({.bundleIdentifier = "x11.xeyes"}), "Eyes");
    withMenuServices = true;
    startStrip();
    run(1.0);
    std::optional<MenuModel> menu;
    const auto keepRow = [&](platform::WindowNumber number) -> const ClosureMenuItem* {
        menu = delegate->strips().chipMenu(chip(chipOf(number)));
        return menu ? menu->item("Keep in Taskbar") : nullptr;
    };
    EXPECT_EQ(keepRow(eyes), nullptr);
    const auto* keep = keepRow(window);
    ASSERT_NE(keep, nullptr);
    keep->invoke();
    ASSERT_TRUE(delegate->keptAppStore().contains("x11.xcalc"));
    const auto stored = platform.defaults.dictionaryForKey(KeptLaunchCommands::kKey);
    ASSERT_TRUE(stored && stored->contains("x11.xcalc"));

    desktop.quitApplication(calculator);
    run(6.0);
    ASSERT_EQ(chip("app-x11.xcalc").kind, StripChip::Kind::launcher);
    click("app-x11.xcalc");
    run(0.5);
    EXPECT_EQ(processLauncher.launches,
              (std::vector<platform::SimProcessLauncher::Launch>{{"xcalc", {"-rpn"}}}));
    EXPECT_TRUE(chip("app-x11.xcalc").isLaunching);
    EXPECT_EQ(platform.log.count("launch rejected"), 0u);

    // Kept no longer, its command goes with it.
    delegate->keptAppStore().remove("x11.xcalc");
    EXPECT_FALSE(platform.defaults.dictionaryForKey(KeptLaunchCommands::kKey)->contains("x11.xcalc"));
}

TEST_F(Main, ARunningLauncherChipWithoutWindowsUnhidesAndReopensItsApplication) {
    install("com.example.player");
    startStrip();
    delegate->keptAppStore().add("com.example.player");
    const std::string id = "app-com.example.player";
    click(id);
    run(21.0); // launched, without a window: its launch ends
    const auto running = workspace.runningApplications("com.example.player");
    ASSERT_EQ(running.size(), 1u);
    const auto pid = running.front().pid;
    const auto app = [&] { return *workspace.runningApplication(pid); };

    // Hidden and without windows: a click unhides it and opens it again, which brings it forward.
    workspace.hide(running.front());
    run(0.5);
    ASSERT_TRUE(app().isHidden);
    click(id);
    run(0.5);
    EXPECT_FALSE(app().isHidden);
    EXPECT_TRUE(app().isActive);
    EXPECT_EQ(workspace.runningApplications("com.example.player").size(), 1u); // no second instance
}

TEST_F(Main, ARenderIsRecordedForTheDiagnosticsAndRemovedWithTheSurface) {
    launch("com.example.editor");
    startStrip();
    EXPECT_TRUE(StripProjectionRegistry::shared().snapshotRecords().contains("strip-main"));
    strip.reset();
    EXPECT_FALSE(StripProjectionRegistry::shared().snapshotRecords().contains("strip-main"));
}

TEST_F(Main, EachTaskbarUnitHostsAStripSizedToItsChips) {
    const auto editor = launch("com.example.editor");
    open(editor, "Notes");
    startStrip();
    const auto& units = delegate->panelCoordinator()->units();
    ASSERT_EQ(units.size(), 1u);
    auto* panel = units.front().coordinator->dockPanel();
    auto* hosted = dynamic_cast<VuzeStripView*>(panel->content());
    ASSERT_NE(hosted, nullptr);
    EXPECT_EQ(hosted->projection().liveOrderIDs->size(), 1u);
    EXPECT_EQ(panel->frame().width(), hosted->sizeHint().width());
    // The bar's place on screen is the panel less its 20-point margin.
    EXPECT_EQ(hosted->frames().stripRootScreenRect, panel->frame().insetBy(20, 20));

    // A second window widens the strip and the panel follows.
    open(editor, "Draft");
    run(2.0);
    EXPECT_EQ(hosted->projection().liveOrderIDs->size(), 2u);
    EXPECT_EQ(panel->frame().width(), hosted->sizeHint().width());
    // The bar reads its new place itself; nobody tells it.
    EXPECT_EQ(hosted->frames().stripRootScreenRect, panel->frame().insetBy(20, 20));
}

TEST_F(Main, ASnapshotRendersOnTheTurnAfterItsPublicationAndThePanelsGrowToItThere) {
    const auto editor = launch("com.example.editor");
    open(editor, "Notes");
    startDelegate();
    auto& unit = *delegate->panelCoordinator()->units().front().coordinator;
    auto* panel = unit.dockPanel();
    auto* hosted = dynamic_cast<VuzeStripView*>(panel->content());
    ASSERT_NE(hosted, nullptr);
    const double before = panel->frame().width();
    // What the strip showed while the runtime published.
    std::vector<std::size_t> shownAtPublication;
    QObject::connect(&delegate->runtime(), &AppRuntime::snapshotChanged, hosted,
                     [&] { shownAtPublication.push_back(hosted->projection().liveOrderIDs->size()); });

    open(editor, "Draft");
    while (hosted->projection().liveOrderIDs->size() < 2) {
        platform.queues.drainAll();
        ASSERT_TRUE(platform.scheduler.runNext());
    }
    EXPECT_EQ(shownAtPublication, std::vector<std::size_t>{1});
    // Laid out after the strip, the panels grow to its new width with their animation rather than jump.
    platform.scheduler.runDue();
    EXPECT_LT(panel->frame().width(), hosted->sizeHint().width());
    run(1.0);
    EXPECT_GT(panel->frame().width(), before);
    EXPECT_EQ(panel->frame().width(), hosted->sizeHint().width());

    // A render asked for by another change shows the waiting snapshot at once, and the waiting render
    // does not render the strip again.
    open(editor, "Sketch");
    while (shownAtPublication.size() < 2) {
        platform.queues.drainAll();
        ASSERT_TRUE(platform.scheduler.runNext());
    }
    EXPECT_EQ(hosted->projection().liveOrderIDs->size(), 2u);
    hosted->rebuild();
    const auto* shown = &hosted->projection();
    EXPECT_EQ(shown->liveOrderIDs->size(), 3u);
    platform.scheduler.runDue();
    EXPECT_EQ(&hosted->projection(), shown);
}

} // namespace
} // namespace wrenfold::testing

namespace wrenfold::testing {
namespace {

TEST_F(Main, ChipsFadeAndGrowInAndOutWhileTheirNeighboursSlide) {
    const auto editor = launch("com.example.editor");
    const auto notes = open(editor, "Notes");
    auto& view = startStrip();
    const auto notesChip = chipOf(notes);
    EXPECT_EQ(view.chipMotion(notesChip).opacity, 1); // the first render shows everything in place
    view.grab();                                      // drawn: from now on chips animate

    // A new window's chip fades in from 0.88 of its size.
    const auto draft = open(editor, "Draft");
    run(0.15); // the tracker reports it
    const auto draftChip = chipOf(draft);
    const auto arriving = view.chipMotion(draftChip);
    EXPECT_LT(arriving.opacity, 1);
    EXPECT_LT(arriving.transitionScale, 1);
    EXPECT_GE(arriving.transitionScale, 0.88);
    run(1.0);
    EXPECT_EQ(view.chipMotion(draftChip).opacity, 1);
    EXPECT_EQ(view.chipMotion(draftChip).transitionScale, 1);

    // A closed window's chip fades out where it stood, then goes.
    desktop.closeWindow(draft);
    run(0.15);
    ASSERT_TRUE(view.isDeparting(draftChip));
    EXPECT_LT(view.chipMotion(draftChip).opacity, 1);
    run(1.0);
    EXPECT_FALSE(view.isDeparting(draftChip));
}

// Only chips a build no longer shows leave: a retitle keeps every chip, and a chip replaced by another in the
// same build, as many chips as before, still fades out where it stood.
TEST_F(Main, OnlyTheChipsABuildNoLongerShowsLeave) {
    const auto editor = launch("com.example.editor");
    const auto notes = open(editor, "Notes");
    const auto draft = open(editor, "Draft");
    auto& view = startStrip();
    view.grab();
    const auto notesChip = chipOf(notes);
    const auto draftChip = chipOf(draft);

    desktop.setTitle(draft, "Draft of the quarterly report");
    run(0.15);
    EXPECT_FALSE(view.isDeparting(notesChip));
    EXPECT_FALSE(view.isDeparting(draftChip));

    const auto shown = view.chips().size();
    desktop.closeWindow(draft);
    const auto sketch = open(editor, "Sketch");
    run(0.15);
    ASSERT_EQ(view.chips().size(), shown);
    EXPECT_TRUE(view.isDeparting(draftChip));
    EXPECT_FALSE(view.isDeparting(notesChip));
    EXPECT_FALSE(view.isDeparting(chipOf(sketch)));
}

// At thousands of windows almost no chip moves: animation state lives only while a chip's values move.
TEST_F(Main, OnlyMovingChipsHoldAnimationStateAndARetitleStillAnimatesFromTheWidthShown) {
    const auto editor = launch("com.example.editor");
    open(editor, "Notes");
    const auto draft = open(editor, "Draft"); // two windows: their chips carry titles
    auto& view = startStrip();
    view.grab(); // drawn: from now on chips animate
    run(1.0);
    EXPECT_EQ(view.animatedChipCount(), 0U); // new labels show at their widths

    // A new chip grows in and its neighbours slide; all of it comes to rest.
    open(editor, "Sketch");
    run(0.15);
    EXPECT_GT(view.animatedChipCount(), 0U);
    run(1.0);
    EXPECT_EQ(view.animatedChipCount(), 0U);

    // A longer title moves the box from the width it had, though no state was kept for it.
    const std::string draftChip = chipOf(draft);
    const double narrow = chip(draftChip).window->labelBoxWidth;
    desktop.setTitle(draft, "Draft of the quarterly report for the board, second revision");
    run(0.15);
    const auto midway = view.chipMotion(draftChip).labelBoxWidth;
    ASSERT_TRUE(midway.has_value());
    EXPECT_GT(*midway, narrow);
    EXPECT_LT(*midway, chip(draftChip).window->labelBoxWidth);
    run(1.0);
    EXPECT_EQ(view.animatedChipCount(), 0U);
    EXPECT_EQ(view.chipMotion(draftChip).labelBoxWidth, std::nullopt);
}

// The frame table that hit tests read follows every step of a slide, and holds exactly the slots shown.
TEST_F(Main, TheFrameTableFollowsEveryStepOfASlideAndHoldsExactlyTheSlotsShown) {
    const auto editor = launch("com.example.editor");
    open(editor, "Notes");
    const auto draft = open(editor, "Draft");
    const auto sketch = open(editor, "Sketch");
    auto& view = startStrip();
    view.grab(); // drawn: from now on chips animate
    run(1.0);
    const auto laidOut = [&] {
        StripFrameBox::Frames slots;
        for (const auto& slot : view.rowLayout().slots)
            slots[slot.id] = slot.frame;
        return slots;
    };
    EXPECT_EQ(view.frames().stripHoverFrames, laidOut());

    // A longer title widens the box step by step; the slots after it slide, and the table with them.
    desktop.setTitle(draft, "Draft of the quarterly report for the board, second revision");
    run(0.15);
    int moves = 0;
    for (int step = 0; step < 10; ++step) {
        const auto before = view.frames().stripHoverFrames;
        run(0.03);
        EXPECT_EQ(view.frames().stripHoverFrames, laidOut());
        moves += view.frames().stripHoverFrames != before;
    }
    EXPECT_GT(moves, 2);

    // A chip that goes leaves the table with its slot.
    const std::string sketchChip = chipOf(sketch);
    desktop.closeWindow(sketch);
    run(1.5);
    EXPECT_FALSE(view.frames().stripHoverFrames.contains(sketchChip));
    EXPECT_EQ(view.frames().stripHoverFrames, laidOut());
}

} // namespace
} // namespace wrenfold::testing

namespace wrenfold::testing {
namespace {

TEST_F(Main, DraggingFromAGapBetweenTheStripsZonesChangesTheTaskbarsHeight) {
    platform.environment.set("VUZE_RESIZE_CURSOR", "1");
    open(launch("com.example.editor"), "Notes");
    startStrip();
    auto& unit = *delegate->panelCoordinator()->units().front().coordinator;
    auto* hosted = dynamic_cast<VuzeStripView*>(unit.dockPanel()->content());
    ASSERT_NE(hosted, nullptr);
    // Pointer events come in the strip's space, which moves on screen as the bar grows.
    const auto at = [&](platform::Point screen) {
        const auto& root = hosted->frames().stripRootScreenRect;
        return platform::Point{screen.x - root.minX(), root.maxY() - screen.y};
    };
    // The divider between two zones leaves the widest gap between chips: the grip is there.
    const auto divider = std::ranges::find(hosted->chips(), StripChip::Kind::divider, &StripChip::kind);
    ASSERT_NE(divider, hosted->chips().end());
    const auto gap = hosted->screenRect(hosted->rowLayout().slot(divider->entryID)->frame);
    ASSERT_TRUE(gap);
    const platform::Point grip{gap->midX(), gap->midY()};

    // Resting there shows the resize cursor.
    hosted->pointerMoved(at(grip));
    ASSERT_FALSE(pointer.cursorChanges().empty());
    EXPECT_EQ(pointer.cursorChanges().back(), platform::CursorShape::resizeUpDown);

    // Pressed and dragged 20 points up, the taskbar grows by 20; releasing ends the drag.
    hosted->pointerPressed(at(grip));
    EXPECT_TRUE(unit.hasInteractiveResize());
    hosted->pointerMoved(at({grip.x, grip.y + 20}));
    EXPECT_EQ(delegate->settingsStore().vuzePanelHeight().points, 74);
    hosted->pointerReleased(at({grip.x, grip.y + 20}));
    EXPECT_FALSE(unit.hasInteractiveResize());
    EXPECT_FALSE(hosted->isResizeDragActive());

    // A press on a chip is the chip's, not the grip's.
    const auto& chip = hosted->rowLayout().slots.back().frame;
    hosted->pointerPressed({chip.midX(), chip.midY()});
    EXPECT_FALSE(unit.hasInteractiveResize());
    hosted->pointerReleased({chip.midX(), chip.midY()});
}

} // namespace
} // namespace wrenfold::testing

namespace wrenfold::testing {
namespace {

TEST_F(Main, ALaunchingApplicationsChipBouncesUntilTheLaunchEnds) {
    platform::SimDesktop::InstalledApplication app;
    app.bundleURL = "/Applications/Player.app";
    app.application.bundleIdentifier = "com.example.player";
    app.application.localizedName = "Player";
    app.application.bundleURL = app.bundleURL;
    app.infoDictionary = platform::PropertyDictionary{{"CFBundleIdentifier", "com.example.player"}};
    app.launchDelay = 1.6; // a slow start
    desktop.installApplication(app);
    auto& view = startStrip();
    delegate->keptAppStore().add("com.example.player");
    const std::string id = "app-com.example.player";

    // Raised, lowered, raised again: each move takes 0.25 s and the next begins at once.
    click(id);
    ASSERT_TRUE(chip(id).isLaunching);
    for (const double expected : {-6.0, 0.0, -6.0, 0.0}) {
        platform.scheduler.advance(0.25);
        EXPECT_NEAR(view.chipMotion(id).offsetY, expected, 0.05);
    }
    // Running without a window, the application's launch ends after its 20 s: the icon comes to rest and
    // stays there.
    run(21.0);
    ASSERT_FALSE(chip(id).isLaunching);
    EXPECT_EQ(view.chipMotion(id).offsetY, 0);
    platform.scheduler.advance(0.25);
    EXPECT_EQ(view.chipMotion(id).offsetY, 0);
}

TEST_F(Main, PinnedFoldersEnterOneAfterAnotherAndOnlyOncePerPin) {
    auto& view = startStrip();
    view.grab();
    view.setPinnedFolderPaths({"/Users/me/A", "/Users/me/B", "/Users/me/C"});
    // Each folder rises 8 points into place, the first 68 ms after it appears, the third 104 ms after.
    platform.scheduler.advance(0.08);
    EXPECT_LT(view.chipMotion("folder-/Users/me/A").offsetY, 8);
    EXPECT_EQ(view.chipMotion("folder-/Users/me/C").offsetY, 8);
    platform.scheduler.advance(0.03);
    EXPECT_LT(view.chipMotion("folder-/Users/me/C").offsetY, 8);
    run(1.0);
    EXPECT_EQ(view.chipMotion("folder-/Users/me/C").offsetY, 0);
    EXPECT_TRUE(view.animatedEntryIDs().contains("folder-/Users/me/A"));

    // Unpinning forgets a folder's entrance, so pinning it again plays it again; the others keep theirs.
    view.setPinnedFolderPaths({"/Users/me/B", "/Users/me/C"});
    EXPECT_EQ(view.animatedEntryIDs(), (std::set<std::string>{"folder-/Users/me/B", "folder-/Users/me/C"}));
    view.setPinnedFolderPaths({"/Users/me/B", "/Users/me/C", "/Users/me/A"});
    EXPECT_EQ(view.chipMotion("folder-/Users/me/A").offsetY, 8);
    run(1.0);

    // The shelf shown and hidden again forgets its entrance too; the folders keep theirs.
    delegate->settingsStore().setShowShelf(false);
    delegate->settingsStore().setShowShelf(true);
    run(1.0);
    ASSERT_TRUE(view.animatedEntryIDs().contains("shelf"));
    delegate->settingsStore().setShowShelf(false);
    EXPECT_FALSE(view.animatedEntryIDs().contains("shelf"));
    EXPECT_TRUE(view.animatedEntryIDs().contains("folder-/Users/me/B"));
}

TEST_F(Main, AStripRemovedWhileItsBubbleShowsEndsTheBubble) {
    const auto editor = launch("com.example.editor");
    const auto notes = open(editor, "Notes");
    auto& view = startStrip();
    delegate->settingsStore().setHoverStyle(HoverStyle::standard);
    const auto bar = view.rowLayout().barSize;
    view.handleStripScreenRect({100, 30, bar.width, bar.height});
    const auto chipID = chipOf(notes);
    const auto& frame = view.rowLayout().slot(chipID)->frame;
    view.pointerMoved(platform::Point{frame.midX(), frame.midY()});
    ASSERT_EQ(tooltipEvents.size(), 1u);

    strip.reset();
    ASSERT_EQ(tooltipEvents.size(), 2u);
    EXPECT_EQ(std::get<WindowTitleTooltipExit>(tooltipEvents[1]).chipID, chipID);
}

// A retitle or a focus move rewrites one chip: the strip updates its projection for it rather than building
// it whole, and shows the new title; a window that opens changes the row and builds it whole.
TEST_F(Main, ARetitleUpdatesTheProjectionForItsChipAndAnOpenedWindowBuildsItWhole) {
    const auto editor = launch("com.example.editor");
    open(editor, "Notes");
    const auto draft = open(editor, "Draft");
    const auto viewer = launch("com.example.viewer");
    const auto photo = open(viewer, "Photo");
    startStrip();
    run(1.0);
    const std::string draftChip = chipOf(draft);
    const auto updatesBefore = strip->projectionUpdates();

    desktop.setTitle(draft, "Quarterly report");
    run(1.0);
    EXPECT_EQ(strip->projectionUpdates(), updatesBefore + 1);
    EXPECT_EQ(chip(draftChip).window->item->title, "Quarterly report");
    const StripItem& draftItem = *chip(draftChip).window->item;
    const std::string* label =
        strip->projection().labelTitles.find(StripLabelTable::appKey(draftItem), draftItem.id);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(*label, "Quarterly report");

    desktop.activateApplication(viewer);
    run(1.0);
    EXPECT_EQ(strip->projectionUpdates(), updatesBefore + 2);
    EXPECT_EQ(chip(chipOf(photo)).window->item->status, "active");

    const auto sketch = open(editor, "Sketch");
    run(1.0);
    EXPECT_EQ(strip->projectionUpdates(), updatesBefore + 2);
    EXPECT_EQ(chip(chipOf(sketch)).window->item->title, "Sketch");
}

// After every step of arrivals, retitles, closes and a chip moved, the strip that kept its projection and
// chips from one change to the next shows what a strip built afresh shows.
TEST_F(Main, AStripKeptThroughArrivalsRetitlesClosesAndMovesShowsWhatAFreshOneShows) {
    const auto viewer = launch("com.example.viewer");
    open(viewer, "Photo");
    const auto editor = launch("com.example.editor");
    const auto notes = open(editor, "Notes");
    open(editor, "Draft");
    startStrip();
    run(1.0);
    std::vector<platform::WindowNumber> opened;
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"a window opened beside its application's", [&] { opened.push_back(open(editor, "Sketch")); }},
        {"another opened", [&] { opened.push_back(open(editor, "Outline")); }},
        {"a window retitled", [&] { desktop.setTitle(notes, "Notes (edited)"); }},
        {"a window closed", [&] { desktop.closeWindow(opened.front()); }},
        {"a chip moved to the end",
         [&] { delegate->stripOrderStore().moveChips({chipOf(notes)}, std::nullopt, false); }},
        {"a window opened after the move", [&] { opened.push_back(open(editor, "Summary")); }},
        {"a window of another application opened", [&] { open(viewer, "Scan"); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        run(1.0);
        StripHostContext context;
        context.stripSurfaceID = "strip-fresh";
        const auto fresh = delegate->strips().makeStripView(context);
        EXPECT_EQ(strip->projection(), fresh->projection());
        EXPECT_EQ(strip->chips(), fresh->chips());
    }
}

// The host hears which label boxes are about to change and how wide they were; a new chip is no change.
TEST_F(Main, ARetitledLabelReportsItsWidthBeforeTheChangeAndANewChipNothing) {
    const auto editor = launch("com.example.editor");
    open(editor, "Notes");
    const auto draft = open(editor, "Draft"); // two windows: their chips carry titles
    startStrip();
    const std::string draftChip = chipOf(draft);
    const double narrow = chip(draftChip).window->labelBoxWidth;
    EXPECT_TRUE(labelWidthChanges.empty());

    desktop.setTitle(draft, "Draft of the quarterly report for the board, second revision");
    run(1.0);
    ASSERT_EQ(labelWidthChanges.size(), 1U);
    EXPECT_EQ(labelWidthChanges.front(), (std::map<std::string, double>{{draftChip, narrow}}));
    EXPECT_EQ(chip(draftChip).window->labelBoxWidth, 140);

    labelWidthChanges.clear();
    open(editor, "Sketch");
    run(1.0);
    EXPECT_TRUE(labelWidthChanges.empty());
}

TEST_F(Main, ThePanelsFollowALabelAsItGrowsAndSettleOnTheStripsWidth) {
    const auto editor = launch("com.example.editor");
    open(editor, "Notes");
    const auto draft = open(editor, "Draft"); // two windows: their chips carry titles
    platform.environment.set("VUZE_LABEL_PROBE", "1");
    startDelegate();
    run(2.0);
    auto& unit = *delegate->panelCoordinator()->units().front().coordinator;
    auto* panel = unit.dockPanel();
    auto* hosted = dynamic_cast<VuzeStripView*>(panel->content());
    ASSERT_NE(hosted, nullptr);
    hosted->grab();
    const double before = panel->frame().width();

    // A longer title: the label box grows over 0.6 s and the panel grows with it, frame by frame.
    desktop.setTitle(draft, "Draft of the quarterly report");
    run(0.15);
    ASSERT_TRUE(unit.isFollowingLabels());
    platform.scheduler.advance(0.3);
    const double midway = panel->frame().width();
    EXPECT_GT(midway, before);
    EXPECT_NEAR(midway, hosted->sizeHint().width(), 1); // the strip's width at this frame

    // After the label's 0.6 s and 0.1 s more the follow ends on the strip's own width.
    run(1.0);
    EXPECT_FALSE(unit.isFollowingLabels());
    EXPECT_GT(panel->frame().width(), midway);
    EXPECT_EQ(panel->frame().width(), hosted->sizeHint().width());

    // The label probe saw the unit's layouts, standard and following, and the widths it set.
    platform.settle();
    std::ifstream trace(platform.paths.logs() / "com.ostrel.wrenfold.v2" / "hover-trace.jsonl");
    std::string line;
    std::set<std::string> seen;
    const std::string suffix = unit.stripSurfaceID().substr(unit.stripSurfaceID().size() - 4);
    while (std::getline(trace, line)) {
        for (const std::string& mark :
             {"\"timing\":\"standard:" + suffix + "\"}", "\"timing\":\"follow:" + suffix + "\"}",
              "\"kind\":\"width\",\"who\":\"panel:" + suffix + "\""}) {
            if (line.find(mark) != std::string::npos)
                seen.insert(mark);
        }
    }
    EXPECT_EQ(seen.size(), 3u);
}

// What a strip keeps only to spare its next rebuild (the memory of the chips shown before, the shortened
// titles, the label boxes' widths, the row's widths and slot index) can go at rest: after any change the
// strip that let it go shows the chips of one that kept them, lays them out alike and moves them alike, frame
// by frame.
TEST_F(Main, AStripThatLetGoOfItsSparesShowsTheChipsOfOneThatKeptThem) {
    const auto editor = launch("com.example.editor");
    const auto report = open(editor, "Quarterly report - draft 1");
    open(editor, "Quarterly report - draft 2");
    const auto sketcher = launch("com.example.sketcher");
    const auto sketch = open(sketcher, "Sketch");
    auto& kept = startStrip();
    StripHostContext context;
    context.stripSurfaceID = "strip-second";
    const auto spared = delegate->strips().makeStripView(context);
    kept.grab(); // drawn: from now on chips animate
    spared->grab();
    run(1.0);
    const auto shown = [](const VuzeStripView& view) {
        std::vector<std::tuple<std::string, std::string, double, std::optional<double>, platform::Rect>>
            chips;
        for (const auto& chip : view.chips()) {
            // Every chip stands in its slot, under its id, in the hover frames.
            const StripRowLayout::Slot* slot = view.rowLayout().slot(chip.entryID);
            EXPECT_TRUE(slot && view.frames().stripHoverFrames.contains(chip.entryID)) << chip.entryID;
            chips.emplace_back(chip.entryID, chip.window ? chip.window->labelTitle : "",
                               chip.window ? chip.window->labelBoxWidth : 0,
                               view.chipMotion(chip.entryID).labelBoxWidth,
                               slot ? slot->frame : platform::Rect());
        }
        return chips;
    };
    const auto framesOf = [](const VuzeStripView& view) {
        return std::pair(view.frames().stripHoverFrames, view.frames().chipFrames);
    };
    // The assembly reaches every strip it made.
    ASSERT_TRUE(spared->holdsSpares());
    delegate->strips().letGoOfSpares();
    EXPECT_FALSE(spared->holdsSpares());
    EXPECT_FALSE(kept.holdsSpares());
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"a retitle", [&] { desktop.setTitle(report, "Quarterly report - final"); }},
        {"a longer title",
         [&] { desktop.setTitle(report, "Quarterly report - final, for the board's meeting"); }},
        {"a window opened", [&] { open(editor, "Quarterly report - draft 3"); }},
        {"a window closed", [&] { desktop.closeWindow(sketch); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        // Midway through the label boxes' and the slots' moves, then at rest.
        for (const double step : {0.15, 0.2, 1.0}) {
            run(step);
            EXPECT_EQ(shown(*spared), shown(kept)) << what << " at " << step;
            EXPECT_EQ(framesOf(*spared), framesOf(kept)) << what << " at " << step;
        }
        EXPECT_EQ(spared->projection(), kept.projection()) << what;
        ASSERT_TRUE(spared->holdsSpares()) << what;
        spared->letGoOfSpares();
        EXPECT_FALSE(spared->holdsSpares()) << what;
    }
}

} // namespace
} // namespace wrenfold::testing
