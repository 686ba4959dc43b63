#include "app/AppDelegate.h"
#include "panels/PanelCoordinator.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "platform/host/FreedesktopFinderScripting.h"
#include "platform/sim/SimFinderScripting.h"
#include "platform/ui/ScreenCoordinates.h"
#include "runtime/AppRuntime.h"
#include "stores/AppSettingsStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "strip/StripChip.h"
#include "strip/VuzeStripView.h"
#include "support/DelegateDesktopTest.h"
#include "trash/GridPopupWindow.h"
#include "trash/ShelfStore.h"
#include "trash/TrashStateStore.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <fstream>

namespace wrenfold {
namespace {

// The real delegate over a temporary home: the Trash is the home's freedesktop Trash.
struct AppDelegateTrashTest : testing::DelegateDesktopTest {
    void SetUp() override { withMenuServices = true; }

    std::filesystem::path home() const { return platform.home.path(); }
    std::filesystem::path trashFiles() const { return home() / ".local/share/Trash/files"; }
    std::filesystem::path makeFile(const std::string& name) {
        const auto path = home() / name;
        std::ofstream(path) << "x";
        return path;
    }
    // Lets the Trash folder's watcher see what changed, then its 0.5 s burst pass.
    void settleTrash() {
        directoryEvents.readPending();
        run(1.0);
        directoryEvents.readPending();
        run(1.0);
    }
    VuzeStripView* strip(AppDelegate& app) {
        return dynamic_cast<VuzeStripView*>(
            app.panelCoordinator()->units().front().coordinator->dockPanel()->content());
    }
    std::optional<StripChip> chip(AppDelegate& app, StripChip::Kind kind) {
        for (const auto& chip : strip(app)->chips())
            if (chip.kind == kind)
                return chip;
        return std::nullopt;
    }
};

TEST_F(AppDelegateTrashTest, droppedFilesGoToTheTrashAndTheChipFollowsTheTrash) {
    auto& app = startDelegate();
    auto& trash = app.trashStore();
    EXPECT_TRUE(trash.isLive());
    EXPECT_EQ(trash.status(), FinderAutomationStatus::granted);
    EXPECT_FALSE(trash.isFull());
    ASSERT_TRUE(chip(app, StripChip::Kind::trash));

    // A drop on the Trash chip moves the file into the freedesktop Trash, with its record.
    const auto file = makeFile("report.txt");
    app.dropOnTrash({file.string()});
    run(1.0);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(trashFiles() / "report.txt"));
    EXPECT_TRUE(std::filesystem::exists(home() / ".local/share/Trash/info/report.txt.trashinfo"));
    EXPECT_TRUE(trash.isFull());

    // Emptied from outside: the watcher notices and the chip shows empty.
    std::filesystem::remove(trashFiles() / "report.txt");
    settleTrash();
    EXPECT_FALSE(trash.isFull());

    // Moved in from outside: full again.
    std::ofstream(trashFiles() / "other") << "x";
    settleTrash();
    EXPECT_TRUE(trash.isFull());

    // One drop sorted: a volume is ejected (refused here, with its warning), an application that is not
    // running goes through the Finder road and leaves the kept applications and the drawer, and a plain file
    // is recycled.
    std::filesystem::create_directories(home() / "Tool.app/Contents");
    platform::SimDesktop::InstalledApplication tool;
    tool.bundleURL = home() / "Tool.app";
    tool.application.bundleIdentifier = "com.example.tool";
    tool.infoDictionary =
        platform::PropertyDictionary{{"CFBundleIdentifier", std::string("com.example.tool")}};
    desktop.installApplication(tool);
    app.keptAppStore().add("com.example.tool");
    app.drawerStore().add("com.example.tool");
    const auto plain = makeFile("plain.txt");
    app.dropOnTrash({"/proc", (home() / "Tool.app").string(), plain.string()});
    run(1.0);
    EXPECT_TRUE(std::filesystem::exists(trashFiles() / "Tool.app"));
    EXPECT_FALSE(app.keptAppStore().contains("com.example.tool"));
    EXPECT_EQ(std::ranges::count(app.drawerStore().bundleIDs(), "com.example.tool"), 0);
    EXPECT_TRUE(std::filesystem::exists(trashFiles() / "plain.txt"));
    EXPECT_TRUE(std::filesystem::exists("/proc/self"));
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), "You can’t eject “proc” because it’s in use.: ");
}

TEST_F(AppDelegateTrashTest, theChipMenuEmptiesAfterTheConfirmationAndThePopUpListsTheTrash) {
    auto& app = startDelegate();
    auto& trash = app.trashStore();
    app.dropOnTrash({makeFile("b.txt").string(), makeFile("a.txt").string()});
    run(1.0);

    // The pop-up asks for the listing and shows it sorted, with the two action cells.
    app.toggleTrashPopup(QRect(600, 800, 40, 54));
    run(1.0);
    ASSERT_NE(app.trashPopup(), nullptr);
    const auto& cells = app.trashPopup()->content().cells;
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].label, "a.txt");
    EXPECT_EQ(cells[1].label, "b.txt");
    EXPECT_EQ(cells[2].kind, GridPopupCell::Kind::openInFinder);
    EXPECT_EQ(cells[3].kind, GridPopupCell::Kind::emptyTrash);
    app.toggleTrashPopup({});
    EXPECT_EQ(app.trashPopup(), nullptr);

    // Declined: nothing is erased.
    confirmAnswer = false;
    auto menu = app.chipMenu(*chip(app, StripChip::Kind::trash));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->titles(), (std::vector<std::string>{"Open Trash", "Empty Trash…"}));
    menu->item("Empty Trash…")->invoke();
    run(1.0);
    EXPECT_EQ(confirmations.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(trashFiles() / "a.txt"));
    EXPECT_TRUE(trash.isFull());

    confirmAnswer = true;
    app.chipMenu(*chip(app, StripChip::Kind::trash))->item("Empty Trash…")->invoke();
    run(1.0);
    EXPECT_EQ(confirmations.size(), 2u);
    EXPECT_TRUE(std::filesystem::is_empty(trashFiles()));
    EXPECT_FALSE(trash.isFull());
    EXPECT_FALSE(trash.isEmptying());
}

TEST_F(AppDelegateTrashTest, switchingTheTrashOffStopsItAndSuspendingStopsTheStore) {
    auto& app = startDelegate();
    app.settingsStore().setShowTrash(false);
    EXPECT_FALSE(app.trashStore().isLive());
    app.settingsStore().setShowTrash(true);
    EXPECT_TRUE(app.trashStore().isLive());
    app.suspendPanelsAndStores();
    EXPECT_FALSE(app.trashStore().isLive());
}

TEST_F(AppDelegateTrashTest, theShelfParksDroppedFilesAcrossARestartAndItsPopUpPrunesGoneOnes) {
    auto& app = startDelegate();
    const auto kept = makeFile("kept.txt");
    const auto gone = makeFile("gone.txt");
    app.commitStripDrop(StripDropRouting::Stash{}, {kept.string(), gone.string()});
    EXPECT_EQ(app.shelfStore().itemPaths(), (std::vector<std::string>{kept.string(), gone.string()}));
    const auto shelfChip = chip(app, StripChip::Kind::shelf);
    ASSERT_TRUE(shelfChip);
    EXPECT_EQ(app.chipMenu(*shelfChip)->titles(),
              (std::vector<std::string>{"Open Shelf", "Clear Shelf", "---", "Add Folder…"}));
    EXPECT_EQ(strip(app)->tooltipTitle(StripEntry::shelf()), "Shelf · 2 — drag files here to park them");

    std::filesystem::remove(gone);
    app.toggleShelfPopup(QRect(500, 800, 40, 54));
    run(0.5);
    ASSERT_NE(app.shelfPopup(), nullptr);
    EXPECT_EQ(app.shelfStore().itemPaths(), std::vector<std::string>{kept.string()});
    ASSERT_EQ(app.shelfPopup()->content().cells.size(), 1u);
    EXPECT_EQ(app.shelfPopup()->content().cells.front().label, "kept.txt");

    // A click opens the item and closes the pop-up.
    QMouseEvent press(QEvent::MouseButtonPress, app.shelfPopup()->content().cellFrame(0).center(), QPointF(),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(app.shelfPopup(), &press);
    EXPECT_EQ(fileOpener.opened.back().file, kept);
    EXPECT_EQ(app.shelfPopup(), nullptr);

    // The next launch reads the same shelf.
    delegate->willTerminate();
    delegate.reset();
    auto& again = startDelegate();
    EXPECT_EQ(again.shelfStore().itemPaths(), std::vector<std::string>{kept.string()});
}

// The pop-up closes on a press anywhere outside it and its chip, on Escape, and when its chip is clicked
// again; its items show their file pictures, loaded off the main thread.
TEST_F(AppDelegateTrashTest, popUpsCloseOnAnOutsidePressOrEscapeAndShowFilePictures) {
    auto& app = startDelegate();
    const auto picture = home() / "dot.png";
    QImage dot(8, 8, QImage::Format_ARGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(QString::fromStdString(picture.string())));
    app.commitStripDrop(StripDropRouting::Stash{}, {picture.string()});
    const platform::ui::ScreenCoordinates coordinates(screens.screens().front().frame.maxY());
    const auto pressAt = [&](QPoint qt, platform::PointerMonitorScope scope) {
        pointer.send({platform::PointerEventKind::leftDown, coordinates.fromQt(QPointF(qt))}, scope);
    };
    const QRect anchor(500, 800, 40, 54);

    app.toggleShelfPopup(anchor);
    run(0.5);
    ASSERT_NE(app.shelfPopup(), nullptr);
    EXPECT_TRUE(app.shelfPopup()->isVisible());
    // The thumbnail of the parked picture replaces the document symbol.
    const QImage shot = app.shelfPopup()->grab().toImage();
    const QPointF iconCentre = app.shelfPopup()->content().cellFrame(0).topLeft() + QPointF(64, 56);
    EXPECT_EQ(shot.pixelColor(iconCentre.toPoint()), QColor(Qt::red));

    // Presses inside the pop-up or on its chip leave it open.
    pressAt(app.shelfPopup()->geometry().center(), platform::PointerMonitorScope::local);
    pressAt(anchor.center(), platform::PointerMonitorScope::local);
    ASSERT_NE(app.shelfPopup(), nullptr);
    // A press in another application closes it.
    pressAt(QPoint(20, 20), platform::PointerMonitorScope::global);
    EXPECT_EQ(app.shelfPopup(), nullptr);
    EXPECT_EQ(pointer.monitorCount(platform::PointerMonitorScope::global), 0u);

    app.toggleTrashPopup(anchor);
    run(0.5);
    ASSERT_NE(app.trashPopup(), nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(qApp, &escape);
    EXPECT_EQ(app.trashPopup(), nullptr);

    // Clicking the Trash chip opens the pop-up and clicking it again closes it.
    auto& view = *strip(app);
    const auto trashChip = chip(app, StripChip::Kind::trash);
    ASSERT_TRUE(trashChip);
    const auto* slot = view.rowLayout().slot(trashChip->entryID);
    ASSERT_NE(slot, nullptr);
    const platform::Point centre{slot->frame.midX(), slot->frame.midY()};
    view.pointerPressed(centre);
    view.pointerReleased(centre);
    run(0.5);
    ASSERT_NE(app.trashPopup(), nullptr);
    view.pointerPressed(centre);
    view.pointerReleased(centre);
    EXPECT_EQ(app.trashPopup(), nullptr);
}

TEST_F(AppDelegateTrashTest, activatingFinderWithoutAWindowOpensItsPreferredFolder) {
    auto& app = startDelegate();
    std::filesystem::create_directories(home() / "Documents");
    platform.defaults.setPersistentDomain({{"NewWindowTarget", platform::PropertyValue(std::string("PfDo"))}},
                                          "com.apple.finder");
    launch("com.apple.finder");
    run(2.0);
    const WindowID finderChip = WindowID::fallback("com.apple.finder");
    ASSERT_TRUE(app.runtime().snapshot().windows.contains(finderChip));

    // A click on Finder's application chip: no Finder answers the reopen event on this machine, so the
    // preference decides.
    app.runtime().performIntent(UserIntentAction::activate, finderChip);
    run(2.0);
    ASSERT_FALSE(fileOpener.opened.empty());
    EXPECT_EQ(fileOpener.opened.back().file, home() / "Documents");
}

} // namespace
} // namespace wrenfold
