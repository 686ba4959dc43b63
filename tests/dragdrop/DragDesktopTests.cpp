#include "app/AppDelegate.h"
#include "dragdrop/DragController.h"
#include "drawer/DrawerCapsuleButton.h"
#include "drawer/DrawerView.h"
#include "folders/PinnedFolderStore.h"
#include "panels/CarrierPanels.h"
#include "panels/PanelCoordinator.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "runtime/AppRuntime.h"
#include "stacks/StackPopupBackdrop.h"
#include "stacks/StackPopupCoordinator.h"
#include "stores/AppSettingsStore.h"
#include "stores/DrawerOrderStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/StripOrderStore.h"
#include "strip/VuzeStripView.h"
#include "support/DelegateDesktopTest.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace wrenfold::testing {
namespace {

// The real delegate on the simulated desktop; drags are scripted pointer sequences in screen coordinates.
struct DragDesktopTest : DelegateDesktopTest {
    PanelCoordinator& unit(std::size_t index = 0) {
        return *delegate->panelCoordinator()->units().at(index).coordinator;
    }
    DragController& drag() { return delegate->panelCoordinator()->dragController(); }
    VuzeStripView& strip(std::size_t index = 0) {
        return *dynamic_cast<VuzeStripView*>(unit(index).dockPanel()->content());
    }
    platform::Point onStrip(platform::Point screen) {
        const auto& root = strip().frames().stripRootScreenRect;
        return {screen.x - root.minX(), root.maxY() - screen.y};
    }
    platform::Rect chipOnScreen(const std::string& id) {
        return *strip().screenRect(strip().frames().chipFrames.at(id));
    }
    std::vector<std::string> windowChipIDs() {
        std::vector<std::string> ids;
        for (const auto& chip : strip().chips())
            if (chip.kind == StripChip::Kind::window)
                ids.push_back(chip.entryID);
        return ids;
    }
    // Presses at `from`, moves there in ten steps and releases, all through the strip.
    // With `monitorFirst` the button-up reaches the pointer monitors before the strip, as it may on screen.
    void dragOnStrip(platform::Point from, platform::Point to, bool monitorFirst = false) {
        strip().pointerMoved(onStrip(from));
        strip().pointerPressed(onStrip(from));
        for (int step = 1; step <= 10; ++step) {
            const double f = step / 10.0;
            strip().pointerMoved(onStrip({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}));
            run(0.02);
        }
        if (monitorFirst)
            pointer.send({platform::PointerEventKind::leftUp, to}, platform::PointerMonitorScope::local);
        strip().pointerReleased(onStrip(to));
    }
    // Presses at `from` and carries the pointer straight up in `steps` steps of `rise` points, the pointer
    // and the strip hearing each; `each` runs after every step. Answers where the pointer stopped.
    platform::Point pressAndRise(platform::Point from, double rise, int steps,
                                 const std::function<void(int)>& each) {
        pointer.moveTo(from);
        strip().pointerMoved(onStrip(from));
        strip().pointerPressed(onStrip(from));
        platform::Point at = from;
        for (int step = 1; step <= steps; ++step) {
            at = {from.x, from.y + rise * step};
            pointer.moveTo(at);
            strip().pointerMoved(onStrip(at));
            each(step);
        }
        return at;
    }
    DrawerView& openDrawer() {
        if (!unit().drawerWantsOpen())
            unit().openDrawer();
        run(0.5);
        // The grid stands in the chrome on the panel's backdrop.
        auto& backdrop = dynamic_cast<StackPopupBackdrop&>(*unit().drawerPanel()->content());
        return dynamic_cast<DrawerView&>(*dynamic_cast<StackPopupChrome&>(*backdrop.content()).grid());
    }
    // A mouse event at a screen point, sent to the drawer view as its panel would.
    void sendToDrawer(DrawerView& view, QEvent::Type type, platform::Point screen) {
        const auto frame = unit().drawerPanel()->frame();
        const QPointF local =
            view.mapFrom(view.window(), QPointF(screen.x - frame.minX(), frame.maxY() - screen.y));
        QMouseEvent event(type, local, local,
                          type == QEvent::MouseButtonRelease ? Qt::LeftButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
    platform::Rect cellOnScreen(DrawerView& view, const std::string& bundleID) {
        const auto frame = unit().drawerPanel()->frame();
        const QRectF cell(view.mapTo(view.window(), view.cellFrames().at(bundleID).topLeft()),
                          view.cellFrames().at(bundleID).size());
        return {frame.minX() + cell.left(), frame.maxY() - cell.bottom(), cell.width(), cell.height()};
    }
    // The kept application "com.example.alpha" in the drawer, beside an editor's window on the strip.
    AppDelegate& startWithDrawerLauncher() {
        install("com.example.alpha");
        open(launch("com.example.editor"), "Notes");
        auto& app = startDelegate();
        app.keptAppStore().add("com.example.alpha");
        app.drawerStore().add("com.example.alpha");
        run(0.5);
        return app;
    }
    // Three kept applications, each with a window on the strip.
    const std::vector<std::string> keptWindows{"com.example.editor", "com.example.browser",
                                               "com.example.mail"};
    AppDelegate& startWithKeptWindows() {
        for (const auto& id : keptWindows)
            open(launch(id), id.substr(12));
        auto& app = startDelegate();
        for (const auto& id : keptWindows)
            app.keptAppStore().add(id);
        run(1.0);
        return app;
    }
    std::vector<std::string> savedStripOrder() {
        std::vector<std::string> ids;
        for (const auto& value :
             platform.defaults.arrayForKey("stripLiveOrder").value_or(platform::PropertyArray{}))
            ids.push_back(value.getIf<std::string>() ? *value.getIf<std::string>() : "");
        return ids;
    }
    // Presses the application's drawer cell and lifts it; answers the strip's first chip on screen.
    platform::Rect liftDrawerCell(DrawerView& drawer, const std::string& bundleID) {
        const auto cell = cellOnScreen(drawer, bundleID);
        sendToDrawer(drawer, QEvent::MouseButtonPress, {cell.midX(), cell.midY()});
        sendToDrawer(drawer, QEvent::MouseMove, {cell.midX(), cell.midY() - 12});
        return chipOnScreen(windowChipIDs().front());
    }
    // Catches the image flying back to its slot and lets go of it where it was caught: a click.
    void clickFlyingCarrier() {
        auto hit = drag().flyingCarrierHitRect();
        for (int frame = 0; frame < 10 && !hit; ++frame) {
            run(1.0 / 60);
            hit = drag().flyingCarrierHitRect();
        }
        ASSERT_TRUE(hit);
        ASSERT_TRUE(drag().regrab({hit->midX(), hit->midY()}));
        drag().endDrag();
        run(0.5);
    }
    const TaskbarPanel* carrier() {
        return dynamic_cast<const CarrierPanels&>(drag().carrierSurfaces()).activePanel();
    }
};

TEST_F(DragDesktopTest, AChipDraggedAlongTheStripTakesItsNewPlaceAndTheOrderIsKept) {
    const auto editor = launch("com.example.editor");
    const std::vector<platform::WindowNumber> windows{open(editor, "Notes"), open(editor, "Draft"),
                                                      open(launch("com.example.browser"), "Start Page")};
    startDelegate();
    const auto ids = windowChipIDs();
    ASSERT_EQ(ids.size(), 3U);
    const auto first = chipOnScreen(ids.front());
    const auto last = chipOnScreen(ids.back());
    const auto stacking = desktop.windowOrder();

    // Pressed on the first chip and carried past the middle of the last one; the release is no click.
    dragOnStrip({first.midX(), first.midY()}, {last.midX() + 4, last.midY()}, true);
    // The chip flies into its new slot, which stays empty until it lands.
    ASSERT_TRUE(drag().landing());
    EXPECT_EQ(drag().slotHiddenPayload()->id, ids.front());
    ASSERT_NE(carrier(), nullptr);
    EXPECT_TRUE(carrier()->isOrderedIn());
    // It flies above the strip's and the drawer's panels.
    EXPECT_EQ(carrier()->level(), 26);
    EXPECT_GT(carrier()->level(), unit().dockPanel()->level());
    EXPECT_GT(carrier()->level(), DrawerHosting::kSpringLoadedDrawerLevel);
    run(1.0);
    EXPECT_FALSE(drag().landing());
    EXPECT_EQ(carrier(), nullptr);
    EXPECT_EQ(desktop.windowOrder(), stacking);
    for (const auto window : windows)
        EXPECT_FALSE(desktop.window(window)->minimized);

    EXPECT_EQ(windowChipIDs(), (std::vector<std::string>{ids[1], ids[2], ids[0]}));
    const auto& order = delegate->stripOrderStore().liveOrder();
    const auto position = [&](const std::string& id) { return std::ranges::find(order, id) - order.begin(); };
    EXPECT_GT(position(ids[0]), position(ids[2]));
    // Stored, so the next launch shows the same order.
    const auto stored = platform.defaults.arrayForKey("stripLiveOrder");
    ASSERT_TRUE(stored);
    std::vector<std::string> storedIDs;
    for (const auto& value : *stored)
        if (const auto* id = value.getIf<std::string>())
            storedIDs.push_back(*id);
    const auto storedAt = [&](const std::string& id) {
        return std::ranges::find(storedIDs, id) - storedIDs.begin();
    };
    ASSERT_LT(storedAt(ids[0]), static_cast<std::ptrdiff_t>(storedIDs.size()));
    EXPECT_GT(storedAt(ids[0]), storedAt(ids[2]));
}

TEST_F(DragDesktopTest, ALauncherMovesFromTheDrawerToTheStripAndBack) {
    auto& app = startWithDrawerLauncher();
    const std::string chipID = "app-com.example.alpha";
    ASSERT_FALSE(strip().frames().chipFrames.contains(chipID)); // a drawer member, not on the strip

    // Out of the drawer: its cell is dragged down onto the strip and released there.
    auto& drawer = openDrawer();
    const auto notes = liftDrawerCell(drawer, "com.example.alpha");
    ASSERT_TRUE(drag().draggingPayload());
    EXPECT_EQ(drag().draggingPayload()->source, DragSource::drawer);
    sendToDrawer(drawer, QEvent::MouseMove, {notes.maxX() + 10, notes.midY()});
    run(0.1);
    EXPECT_EQ(drag().drawerToStripBundleID(), "com.example.alpha");
    EXPECT_TRUE(app.drawerStore().bundleIDs().empty());
    sendToDrawer(drawer, QEvent::MouseMove, {notes.maxX() + 12, notes.midY()});
    sendToDrawer(drawer, QEvent::MouseButtonRelease, {notes.maxX() + 12, notes.midY()});
    run(1.0);
    EXPECT_FALSE(drag().draggingPayload());
    EXPECT_TRUE(app.drawerStore().bundleIDs().empty());
    ASSERT_TRUE(strip().frames().chipFrames.contains(chipID));
    const auto& order = app.stripOrderStore().liveOrder();
    EXPECT_NE(std::ranges::find(order, chipID), order.end());
    EXPECT_FALSE(unit().drawerWantsOpen()); // the drawer closed after the launcher left it

    // And back: its chip dragged from the strip onto the open drawer's plate becomes a drawer member again.
    openDrawer();
    const QRectF plate(drawer.chrome()->mapTo(drawer.window(), QPointF(0, 0)), drawer.chrome()->size());
    const auto frame = unit().drawerPanel()->frame();
    const platform::Point overPlate{frame.minX() + plate.center().x(), frame.maxY() - plate.center().y()};
    const auto chip = chipOnScreen(chipID);
    dragOnStrip({chip.midX(), chip.midY()}, overPlate);
    EXPECT_EQ(app.drawerStore().bundleIDs(), std::vector<std::string>{"com.example.alpha"});
    run(1.0);
    EXPECT_TRUE(app.keptAppStore().contains("com.example.alpha"));
    EXPECT_FALSE(strip().frames().chipFrames.contains(chipID));
}

// A launcher that entered the strip beside its first chip and was carried on to its last one stays where it
// was dropped when the windows change afterwards: the placement the drag asked for ends with the drag.
TEST_F(DragDesktopTest, ALauncherDroppedFromTheDrawerKeepsItsPlaceWhenTheWindowsChange) {
    startWithDrawerLauncher();
    const auto browser = launch("com.example.browser");
    open(browser, "Start Page");
    run(1.0);
    const std::string launcher = "app-com.example.alpha";
    const auto order = [this] {
        std::vector<std::string> ids;
        for (const auto& chip : strip().chips())
            if (chip.kind == StripChip::Kind::window || chip.kind == StripChip::Kind::launcher)
                ids.push_back(chip.entryID);
        return ids;
    };
    const auto windows = windowChipIDs();
    ASSERT_EQ(windows.size(), 2U);

    auto& drawer = openDrawer();
    const auto first = liftDrawerCell(drawer, "com.example.alpha");
    sendToDrawer(drawer, QEvent::MouseMove, {first.maxX() + 10, first.midY()});
    run(0.1);
    ASSERT_EQ(drag().drawerToStripBundleID(), "com.example.alpha");
    // On past the last window's chip, which moves as the launcher's slot goes by it.
    for (int step = 0; step < 3; ++step) {
        const auto last = chipOnScreen(windows.back());
        sendToDrawer(drawer, QEvent::MouseMove, {last.maxX() + 4, last.midY()});
        run(0.05);
    }
    sendToDrawer(drawer, QEvent::MouseButtonRelease, {chipOnScreen(windows.back()).maxX() + 4, first.midY()});
    run(1.0);
    const std::vector<std::string> dropped{windows[0], windows[1], launcher};
    ASSERT_EQ(order(), dropped);

    // Another window of the browser joins its first one; the launcher stays after them.
    open(browser, "Second Page");
    run(1.0);
    const auto now = order();
    ASSERT_EQ(now.size(), 4U) << ::testing::PrintToString(now);
    EXPECT_EQ(now.back(), launcher) << ::testing::PrintToString(now);
}

TEST_F(DragDesktopTest, ADrawerIconReordersTheDrawerAndItsSlotStaysEmptyUntilItLands) {
    auto& app = startDelegate();
    for (const auto* id : {"com.example.alpha", "com.example.beta"}) {
        install(id);
        app.keptAppStore().add(id);
        app.drawerStore().add(id);
    }
    auto& drawer = openDrawer();
    const auto alpha = cellOnScreen(drawer, "com.example.alpha");
    const auto beta = cellOnScreen(drawer, "com.example.beta");

    // A click prepares the carrier but starts no drag.
    sendToDrawer(drawer, QEvent::MouseButtonPress, {alpha.midX(), alpha.midY()});
    EXPECT_TRUE(drag().hasCandidate());
    sendToDrawer(drawer, QEvent::MouseButtonRelease, {alpha.midX(), alpha.midY()});
    EXPECT_FALSE(drag().hasCandidate());
    EXPECT_FALSE(drag().draggingPayload());

    // Moved 8 pt it is dragged: its slot empties, and over the right half of its neighbour it moves after it.
    sendToDrawer(drawer, QEvent::MouseButtonPress, {alpha.midX(), alpha.midY()});
    sendToDrawer(drawer, QEvent::MouseMove, {alpha.midX() + 8, alpha.midY()});
    ASSERT_TRUE(drag().draggingPayload());
    EXPECT_EQ(drawer.hiddenCell(), "com.example.alpha");
    sendToDrawer(drawer, QEvent::MouseMove, {beta.midX() + 10, beta.midY()});
    EXPECT_EQ(drawer.drawerIDs(), (std::vector<std::string>{"com.example.beta", "com.example.alpha"}));
    sendToDrawer(drawer, QEvent::MouseButtonRelease, {beta.midX() + 10, beta.midY()});
    ASSERT_TRUE(drag().landing());
    EXPECT_EQ(drawer.hiddenCell(), "com.example.alpha");
    run(1.0);
    EXPECT_FALSE(drawer.hiddenCell());
    EXPECT_EQ(app.drawerOrderStore().ordered(app.drawerStore().bundleIDs()).front(), "com.example.beta");
}

// A kept chip that was a drawer member before the drag stays one when the drag leaves the drawer again.
TEST_F(DragDesktopTest, AChipBecomesADrawerMemberOnlyWhileItIsOverThePlate) {
    const auto editor = launch("com.example.editor");
    open(editor, "Notes");
    auto& app = startDelegate();
    auto& drawer = openDrawer();
    const auto frame = unit().drawerPanel()->frame();
    const auto plate = frame.insetBy(40, 40);
    const auto chip = chipOnScreen(windowChipIDs().front());
    strip().pointerMoved(onStrip({chip.midX(), chip.midY()}));
    strip().pointerPressed(onStrip({chip.midX(), chip.midY()}));
    strip().pointerMoved(onStrip({chip.midX() + 6, chip.midY()}));
    ASSERT_TRUE(drag().draggingPayload());

    struct Step {
        double x, y;
        bool member;
    };
    // In 3 pt below the plate, stays in down to 23 pt below it, out beyond that.
    const Step steps[] = {{plate.midX(), plate.minY() - 10, false}, {plate.midX(), plate.minY() - 2, true},
                          {plate.midX(), plate.minY() - 20, true},  {plate.midX(), plate.minY() - 24, false},
                          {plate.maxX() + 7, plate.midY(), true},   {plate.maxX() + 21, plate.midY(), false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.x) + "," + std::to_string(step.y));
        strip().pointerMoved(onStrip({step.x, step.y}));
        const auto& members = app.drawerStore().bundleIDs();
        EXPECT_EQ(std::ranges::find(members, "com.example.editor") != members.end(), step.member);
    }
    strip().pointerReleased(onStrip({chip.midX(), chip.midY()}));
    run(1.0);
    EXPECT_TRUE(app.drawerStore().bundleIDs().empty());
    (void)drawer;
}

TEST_F(DragDesktopTest, AChipDroppedOnTheCapsuleIsKeptInTheDrawerAtItsFront) {
    open(launch("com.example.editor"), "Notes");
    auto& app = startDelegate();
    install("com.example.alpha");
    app.keptAppStore().add("com.example.alpha");
    app.drawerStore().add("com.example.alpha");
    run(0.5);
    const auto chip = chipOnScreen(windowChipIDs().front());
    const auto capsule = unit().capsulePanel()->frame().insetBy(20, 20);

    dragOnStrip({chip.midX(), chip.midY()}, {capsule.midX(), capsule.midY()});
    ASSERT_TRUE(drag().landing());
    EXPECT_EQ(drag().landing()->kind, DragController::Landing::Kind::stash);
    EXPECT_EQ(app.drawerOrderStore().ordered(app.drawerStore().bundleIDs()).front(), "com.example.editor");
    EXPECT_TRUE(app.keptAppStore().contains("com.example.editor"));
    run(1.0);
    EXPECT_EQ(carrier(), nullptr);
}

// A kept application's chip carried along the strip to the capsule passes the other kept applications' chips
// on its way; stashed, it leaves the kept applications' order (and the strip's saved one) as it found them.
TEST_F(DragDesktopTest, AChipStashedThroughTheCapsuleLeavesTheKeptOrderAsItWas) {
    auto& app = startWithKeptWindows();
    const auto& order = app.stripOrderStore();
    // The file manager kept at the first start comes first.
    const auto before = order.stableKeptAppOrder();
    ASSERT_EQ(std::vector<std::string>(before.end() - 3, before.end()), keptWindows);
    const auto windows = windowChipIDs();
    ASSERT_EQ(windows.size(), 3U);
    const auto saved = savedStripOrder();
    const auto chip = chipOnScreen(windows.front());
    const auto capsule = unit().capsulePanel()->frame().insetBy(20, 20);

    dragOnStrip({chip.midX(), chip.midY()}, {capsule.midX(), capsule.midY()});
    ASSERT_TRUE(drag().landing());
    EXPECT_EQ(drag().landing()->kind, DragController::Landing::Kind::stash);
    run(1.0);
    EXPECT_EQ(app.drawerStore().bundleIDs(), std::vector<std::string>{"com.example.editor"});
    EXPECT_EQ(order.stableKeptAppOrder(), before);
    EXPECT_EQ(savedStripOrder(), saved);
}

// The same chip carried along the strip and up into the open drawer joins the drawer there; the places it
// took passing the other chips on its way are no more meant than on the way to the capsule.
TEST_F(DragDesktopTest, AChipDroppedIntoTheOpenDrawerLeavesTheKeptOrderAsItWas) {
    auto& app = startWithKeptWindows();
    const auto& order = app.stripOrderStore();
    const auto before = order.stableKeptAppOrder();
    const auto windows = windowChipIDs();
    ASSERT_EQ(windows.size(), 3U);
    const auto saved = savedStripOrder();
    const auto chip = chipOnScreen(windows.front());
    const auto last = chipOnScreen(windows.back());
    openDrawer();
    const auto plate = unit().drawerPanel()->frame().insetBy(40, 40);

    strip().pointerMoved(onStrip({chip.midX(), chip.midY()}));
    strip().pointerPressed(onStrip({chip.midX(), chip.midY()}));
    // Past the other chips along the strip, then up onto the plate.
    for (int step = 1; step <= 10; ++step) {
        strip().pointerMoved(
            onStrip({chip.midX() + (last.maxX() + 4 - chip.midX()) * step / 10, chip.midY()}));
        run(0.02);
    }
    ASSERT_NE(windowChipIDs().front(), windows.front());
    for (int step = 1; step <= 10; ++step) {
        strip().pointerMoved(onStrip({last.maxX() + 4 + (plate.midX() - last.maxX() - 4) * step / 10,
                                      chip.midY() + (plate.midY() - chip.midY()) * step / 10}));
        run(0.02);
    }
    ASSERT_TRUE(drag().conversion());
    strip().pointerReleased(onStrip({plate.midX(), plate.midY()}));
    run(1.0);
    EXPECT_EQ(app.drawerStore().bundleIDs(), std::vector<std::string>{"com.example.editor"});
    EXPECT_TRUE(app.keptAppStore().contains("com.example.editor"));
    EXPECT_EQ(order.stableKeptAppOrder(), before);
    EXPECT_EQ(savedStripOrder(), saved);
}

// A chip dragged over the capsule makes it grow and glow and stops its paging; after the chip was stashed
// through it the capsule shows its first page, where the chip's application now is.
TEST_F(DragDesktopTest, TheCapsuleFollowsAChipDraggedOverItAndShowsItsFirstPageAfterTheStash) {
    open(launch("com.example.editor"), "Notes");
    auto& app = startDelegate();
    for (const auto* id :
         {"com.example.alpha", "com.example.beta", "com.example.gamma", "com.example.delta"}) {
        install(id);
        app.keptAppStore().add(id);
        app.drawerStore().add(id);
    }
    run(0.5);
    auto& button = dynamic_cast<DrawerCapsuleButton&>(*unit().capsulePanel()->content());
    button.pager().step(1, 2);
    run(1.0);
    ASSERT_EQ(button.pager().page(), 1);
    ASSERT_TRUE(button.scrollInput().isEnabled());
    const auto chip = chipOnScreen(windowChipIDs().front());
    const auto capsule = unit().capsulePanel()->frame().insetBy(20, 20);

    strip().pointerMoved(onStrip({chip.midX(), chip.midY()}));
    strip().pointerPressed(onStrip({chip.midX(), chip.midY()}));
    for (int step = 1; step <= 10; ++step) {
        const double f = step / 10.0;
        strip().pointerMoved(onStrip({chip.midX() + (capsule.midX() - chip.midX()) * f,
                                      chip.midY() + (capsule.midY() - chip.midY()) * f}));
        run(0.02);
    }
    EXPECT_TRUE(button.isTargeted());
    EXPECT_FALSE(button.scrollInput().isEnabled());
    strip().pointerReleased(onStrip({capsule.midX(), capsule.midY()}));
    run(1.0);
    EXPECT_FALSE(button.isTargeted());
    EXPECT_EQ(button.pager().page(), 0);
    EXPECT_TRUE(button.scrollInput().isEnabled());
}

// Losing the permission mid-drag leaves no carrier panel on screen.
TEST_F(DragDesktopTest, NoCarrierOutlivesTheLossOfThePermission) {
    const auto editor = launch("com.example.editor");
    open(editor, "Notes");
    open(editor, "Draft");
    startDelegate();
    const auto ids = windowChipIDs();
    const auto first = chipOnScreen(ids.front());
    strip().pointerMoved(onStrip({first.midX(), first.midY()}));
    strip().pointerPressed(onStrip({first.midX(), first.midY()}));
    strip().pointerMoved(onStrip({first.midX() + 30, first.midY() + 200}));
    run(0.1);
    const auto carriersShown = [] {
        const auto widgets = QApplication::topLevelWidgets();
        return std::ranges::count_if(widgets, [](const QWidget* w) {
            return w->isVisible() && w->objectName() == QStringLiteral("carrier");
        });
    };
    ASSERT_EQ(carriersShown(), 1);

    desktop.setTrusted(false);
    run(20.0); // two readings 5 s apart confirm the loss
    EXPECT_EQ(carriersShown(), 0);
}

// Display "B" to the right of the first one, with a strip on each.
TEST_F(DragDesktopTest, AChipDroppedOnTheOtherDisplaysStripMovesItsWindowThere) {
    desktop.addDisplay({.uuid = "B", .frame = platform::Rect(1440, 0, 1440, 900)});
    const auto notes = open(launch("com.example.editor"), "Notes");
    open(launch("com.example.browser"), "Start Page");
    auto& app = makeDelegate();
    app.finishLaunching();
    app.settingsStore().setTaskbarScreenPlacement(TaskbarScreenPlacement::allScreens());
    run(5.0);
    ASSERT_EQ(delegate->panelCoordinator()->units().size(), 2U);
    const auto ids = windowChipIDs();
    ASSERT_FALSE(ids.empty());
    const auto chip = chipOnScreen(ids.front());
    const auto target = strip(1).frames().stripRootScreenRect;
    ASSERT_GE(target.minX(), 1440);

    dragOnStrip({chip.midX(), chip.midY()}, {target.midX(), target.midY()});
    // The carrier crossed to the other display's panel and flies there.
    EXPECT_GE(drag().carrierScreenFrame().minX(), 1440);
    run(2.0);
    const auto moved = desktop.window(notes);
    ASSERT_TRUE(moved);
    EXPECT_GE(moved->frame.minX(), 1440);
}

// Two pinned folders, real folders in the home, after a window's chip.
struct FolderDragDesktopTest : DragDesktopTest {
    std::string alpha = (platform.home.path() / "Alpha").string();
    std::string beta = (platform.home.path() / "Beta").string();

    void SetUp() override {
        platform.environment.set("VUZE_HOVER_TRACE", "1");
        std::filesystem::create_directory(alpha);
        std::filesystem::create_directory(beta);
        open(launch("com.example.editor"), "Notes");
        withMenuServices = true;
        startDelegate();
        delegate->pinnedFolderStore().append(alpha);
        delegate->pinnedFolderStore().append(beta);
        run(1.0);
    }
    platform::Rect folderOnScreen(const std::string& path) {
        return *strip().screenRect(strip().frames().folderChipFrames.at("folder-" + path));
    }
    const StripChip& folderChip(const std::string& path) {
        return *std::ranges::find(strip().chips(), "folder-" + path, &StripChip::entryID);
    }
};

// A folder dragged from another program over the pinned folders: the outer quarters of a folder chip pin it
// there, with the gap opened where it will land, and the middle takes it into that folder; each step of the
// drag is a line of the hover trace.
TEST_F(FolderDragDesktopTest, AFolderFromOutsideIsPinnedWhereItHoversAmongTheFolders) {
    const auto gamma = platform.home.path() / "Gamma";
    std::filesystem::create_directory(gamma);
    QWidget* canvas = nullptr;
    for (auto* child : strip().findChildren<QWidget*>())
        if (child->acceptDrops())
            canvas = child;
    ASSERT_NE(canvas, nullptr);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(gamma.string()))});
    // Where a chip is now: an opened gap moves the chips after it.
    const auto folder = [&](const std::string& path) {
        return strip().frames().folderChipFrames.at("folder-" + path);
    };
    // The button is held through the drag, which may rest.
    pointer.setButtonDown(true);
    const auto hover = [&](QPointF at) {
        pointer.warpTo(strip().frames().stripRootScreenRect.origin);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        run(0.5);
        return move.isAccepted();
    };
    QDragEnterEvent enter(QPoint(int(folder(alpha).minX() + 2), int(folder(alpha).midY())), Qt::CopyAction,
                          &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    run(0.5);

    struct Case {
        const char* where;
        std::function<QPointF()> at;
        StripDropRouting::Target target;
        std::optional<int> ghostIndex;
    };
    const std::vector<Case> cases{
        {"alpha's left quarter",
         [&] { return QPointF(folder(alpha).minX() + folder(alpha).width() * 0.1, folder(alpha).midY()); },
         StripDropRouting::Pin{0}, 0},
        {"alpha's middle", [&] { return QPointF(folder(alpha).midX(), folder(alpha).midY()); },
         StripDropRouting::MoveInto{alpha}, std::nullopt},
        {"beta's right quarter",
         [&] { return QPointF(folder(beta).maxX() - folder(beta).width() * 0.1, folder(beta).midY()); },
         StripDropRouting::Pin{2}, 2},
    };
    for (const auto& [where, at, target, ghostIndex] : cases) {
        EXPECT_TRUE(hover(at())) << where;
        const StripExternalDrop& drop = strip().externalDropState();
        ASSERT_TRUE(drop.target()) << where;
        EXPECT_EQ(*drop.target(), target) << where;
        if (ghostIndex) {
            ASSERT_TRUE(drop.ghost()) << where;
            EXPECT_EQ(drop.ghost()->zone, StripDropGhost::Zone::folder) << where;
            EXPECT_EQ(drop.ghost()->insertIndex, *ghostIndex) << where;
        }
    }
    QDragLeaveEvent leave;
    QApplication::sendEvent(canvas, &leave);
    run(0.5);

    platform.settle();
    std::ifstream file(platform.paths.logs() / "com.ostrel.wrenfold.v2" / "hover-trace.jsonl");
    std::vector<std::string> phases;
    for (std::string line; std::getline(file, line);)
        if (const auto at = line.find(R"("kind":"extdrop","phase":")"); at != std::string::npos)
            phases.push_back(line.substr(at + 26, line.find('"', at + 26) - at - 26));
    EXPECT_EQ(phases,
              (std::vector<std::string>{"entered", "updated", "updated", "updated", "updated", "exited"}));
}

// The strip keeps its width while something from outside hovers it: the gap opened among the folders is taken
// from the chips before the folders, and the folders and the Trash stay inside the bar, where a drop on the
// Trash still lands.
TEST_F(FolderDragDesktopTest, TheTrashStaysInTheBarWhileAFolderGapIsOpen) {
    QWidget* canvas = nullptr;
    for (auto* child : strip().findChildren<QWidget*>())
        if (child->acceptDrops())
            canvas = child;
    ASSERT_NE(canvas, nullptr);
    const auto gamma = platform.home.path() / "Gamma";
    std::filesystem::create_directory(gamma);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(gamma.string()))});
    pointer.setButtonDown(true);
    const double barWidth = strip().frames().stripRootScreenRect.width();
    const auto trash = strip().frames().trashFrame;
    ASSERT_LE(trash.maxX(), barWidth);

    const auto last = strip().frames().folderChipFrames.at("folder-" + beta);
    const QPoint at(int(last.maxX() - last.width() * 0.1), int(last.midY()));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    run(0.5);
    ASSERT_TRUE(strip().externalDropState().ghost());
    EXPECT_EQ(strip().frames().stripRootScreenRect.width(), barWidth);
    const auto open = strip().frames().trashFrame;
    EXPECT_LE(open.maxX(), barWidth);
    EXPECT_DOUBLE_EQ(open.maxX(), trash.maxX());
    // The gap took its room from the chips before the folders: beta, before it, moved left.
    EXPECT_LT(strip().frames().folderChipFrames.at("folder-" + beta).maxX(), last.maxX());

    QDragMoveEvent onTrash(QPoint(int(open.midX()), int(open.midY())), Qt::CopyAction, &data, Qt::LeftButton,
                           Qt::NoModifier);
    QApplication::sendEvent(canvas, &onTrash);
    run(0.1);
    ASSERT_TRUE(strip().externalDropState().target());
    EXPECT_EQ(*strip().externalDropState().target(), StripDropRouting::Target{StripDropRouting::Trash{}});
    QDragLeaveEvent leave;
    QApplication::sendEvent(canvas, &leave);
    run(0.5);
}

TEST_F(FolderDragDesktopTest, AFolderChipDraggedAlongItsZoneTakesItsNewPlaceAndTheOrderIsKept) {
    const auto from = folderOnScreen(alpha);
    const auto to = folderOnScreen(beta);
    strip().pointerMoved(onStrip({from.midX(), from.midY()}));
    strip().pointerPressed(onStrip({from.midX(), from.midY()}));
    strip().pointerMoved(onStrip({from.midX() + 10, from.midY()}));
    ASSERT_TRUE(drag().draggingPayload());
    EXPECT_EQ(drag().draggingPayload()->source, DragSource::folder);
    EXPECT_EQ(drag().draggingPayload()->id, alpha);
    run(0.1);
    // Its slot stays, empty, while it rides the carrier.
    EXPECT_TRUE(folderChip(alpha).slotHidden);
    EXPECT_EQ(drag().folderDragZone(), FolderChipDropZone::folderZone);
    // Nothing under the carried chip lights up.
    EXPECT_FALSE(strip().hoveredEntryID());
    // The carrier shares the taskbar's overlay Space, so it shows over full-screen windows too.
    ASSERT_NE(carrier(), nullptr);
    EXPECT_EQ(desktop.windowSpaces(carrier()->windowNumber()),
              desktop.windowSpaces(unit().dockPanel()->windowNumber()));

    dragOnStrip({from.midX() + 10, from.midY()}, {to.midX() + 4, to.midY()});
    EXPECT_EQ(delegate->pinnedFolderStore().folderPaths(), (std::vector<std::string>{beta, alpha}));
    run(1.0);
    EXPECT_FALSE(drag().landing());
    EXPECT_FALSE(folderChip(alpha).slotHidden);
    // Still pinned, nothing opened, and the order stored for the next launch.
    EXPECT_TRUE(fileOpener.opened.empty());
    const auto stored = platform.defaults.arrayForKey(PinnedFolderStore::kPathsKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 2U);
}

TEST_F(FolderDragDesktopTest, AFolderChipLeavesThePinsWhenDroppedInTheLiveZoneOrOffTheStrip) {
    const auto window = chipOnScreen(windowChipIDs().front());
    const auto from = folderOnScreen(alpha);

    // Released over the window's chip: unpinned and opened.
    dragOnStrip({from.midX(), from.midY()}, {window.midX(), window.midY()});
    EXPECT_EQ(delegate->pinnedFolderStore().folderPaths(), std::vector<std::string>{beta});
    ASSERT_EQ(fileOpener.opened.size(), 1U);
    EXPECT_EQ(fileOpener.opened.front().file, alpha);
    run(1.0);

    // Carried above the strip it fades; released there it is only unpinned.
    const auto other = folderOnScreen(beta);
    const platform::Point above{other.midX(), strip().frames().stripRootScreenRect.maxY() + 120};
    strip().pointerMoved(onStrip({other.midX(), other.midY()}));
    strip().pointerPressed(onStrip({other.midX(), other.midY()}));
    for (int step = 1; step <= 10; ++step) {
        strip().pointerMoved(onStrip({other.midX(), other.midY() + (above.y - other.midY()) * step / 10.0}));
        run(0.02);
    }
    EXPECT_EQ(drag().folderDragZone(), FolderChipDropZone::outsideStrip);
    strip().pointerReleased(onStrip(above));
    EXPECT_TRUE(delegate->pinnedFolderStore().folderPaths().empty());
    EXPECT_EQ(fileOpener.opened.size(), 1U);
    run(1.0);
    EXPECT_FALSE(drag().landing());
}

TEST_F(FolderDragDesktopTest, DraggingAFolderWhosePopUpIsOpenClosesThePopUp) {
    const auto from = folderOnScreen(alpha);
    const platform::Point centre = onStrip({from.midX(), from.midY()});
    strip().pointerPressed(centre);
    strip().pointerReleased(centre);
    run(0.5);
    auto* popups = strip().findChild<StackPopupCoordinator*>();
    ASSERT_NE(popups, nullptr);
    ASSERT_TRUE(popups->presence().isOpen(alpha));

    dragOnStrip({from.midX(), from.midY()}, {from.midX() + 3, from.maxY() + 100});
    EXPECT_FALSE(popups->presence().isOpen(alpha));
}

TEST_F(DragDesktopTest, AMessagingChipDraggedPastItsNeighbourTakesItsPlace) {
    launch("com.example.chat");
    launch("com.example.mail");
    auto& app = startDelegate();
    for (const auto* id : {"com.example.chat", "com.example.mail"})
        app.messagingStore().add(id);
    run(1.0);
    const auto& frames = strip().frames().messagingChipFrames;
    ASSERT_TRUE(frames.contains("com.example.chat") && frames.contains("com.example.mail"));
    const auto chat = *strip().screenRect(frames.at("com.example.chat"));
    const auto mail = *strip().screenRect(frames.at("com.example.mail"));

    dragOnStrip({chat.midX(), chat.midY()}, {mail.midX() + 4, mail.midY()});
    EXPECT_EQ(app.messagingStore().bundleIDs(),
              (std::vector<std::string>{"com.example.mail", "com.example.chat"}));
    run(1.0);
    EXPECT_FALSE(drag().landing());
    const auto stored = platform.defaults.arrayForKey(MessagingAppStore::kKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 2U);
}

// A chip carried well above the strip gives up its slot, so the strip closes the gap; brought back, the slot
// opens again. Between the two distances nothing changes.
TEST_F(DragDesktopTest, AChipCarriedAwayFromTheStripClosesItsSlotUntilItComesBack) {
    const auto editor = launch("com.example.editor");
    open(editor, "Notes");
    open(editor, "Draft");
    startDelegate();
    const auto id = windowChipIDs().front();
    const auto chip = chipOnScreen(id);
    const auto& root = strip().frames().stripRootScreenRect;
    const auto moveTo = [&](double y) {
        strip().pointerMoved(onStrip({chip.midX(), y}));
        run(0.05);
    };
    strip().pointerMoved(onStrip({chip.midX(), chip.midY()}));
    strip().pointerPressed(onStrip({chip.midX(), chip.midY()}));
    moveTo(chip.midY() + 10);
    ASSERT_TRUE(drag().draggingPayload());
    const int fullWidth = strip().sizeHint().width();

    moveTo(root.maxY() + 4); // within the band above the strip
    EXPECT_FALSE(drag().stripSlotCollapsed());
    moveTo(root.maxY() + 30);
    EXPECT_TRUE(drag().stripSlotCollapsed());
    EXPECT_TRUE(strip().frames().renderedCollapsed);
    run(1.0);
    EXPECT_LT(strip().sizeHint().width(), fullWidth);
    moveTo(root.maxY() + 4); // back in the band: still collapsed
    EXPECT_TRUE(drag().stripSlotCollapsed());
    moveTo(root.maxY() - 10);
    EXPECT_FALSE(drag().stripSlotCollapsed());
    run(1.0);
    EXPECT_EQ(strip().sizeHint().width(), fullWidth);
    strip().pointerReleased(onStrip({chip.midX(), root.maxY() - 10}));
    run(1.0);
}

// With edge auto-hide on, a chip carried away from the strip keeps the taskbar shown however long the drag
// lasts, as an open drawer or menu does; once it is dropped the taskbar hides as usual.
TEST_F(DragDesktopTest, ADragInProgressKeepsTheAutoHidingTaskbarShown) {
    open(launch("com.example.editor"), "Notes");
    auto& app = startDelegate();
    app.settingsStore().setEdgeAutoHideDelay(0.5);
    const auto chip = chipOnScreen(windowChipIDs().front());
    const platform::Point from{chip.midX(), chip.midY()};
    pointer.moveTo(from);
    run(0.5);
    ASSERT_TRUE(unit().panelsAreVisible());
    const platform::Point at = pressAndRise(from, 30, 10, [this](int) { run(0.02); });
    ASSERT_TRUE(drag().draggingPayload());
    run(2.0);
    EXPECT_TRUE(unit().panelsAreVisible());
    EXPECT_TRUE(unit().visibilityState().autoHideInhibitors.contains(EdgeAutoHideInhibitor::dragging));

    strip().pointerReleased(onStrip(at));
    run(2.0);
    EXPECT_FALSE(drag().draggingPayload());
    EXPECT_FALSE(unit().panelsAreVisible());
}

// The carried image is the chip as the strip draws it, at the display's density, with a 6 pt margin.
TEST_F(DragDesktopTest, TheCarriedImageOfAMessagingChipIsTheChipAtTheDisplaysDensity) {
    open(launch("com.example.chat"), "Inbox");
    auto& app = startDelegate();
    app.messagingStore().add("com.example.chat");
    run(1.0);
    const auto frame = strip().frames().messagingChipFrames.at("com.example.chat");
    const auto chat = *strip().screenRect(frame);
    strip().pointerMoved(onStrip({chat.midX(), chat.midY()}));
    strip().pointerPressed(onStrip({chat.midX(), chat.midY()}));
    strip().pointerMoved(onStrip({chat.midX() + 10, chat.midY() + 10}));
    run(0.1);
    ASSERT_TRUE(drag().draggingPayload());
    const auto& snapshot = drag().carrierSnapshot();
    ASSERT_TRUE(snapshot);
    const double scale = strip().devicePixelRatioF();
    EXPECT_EQ(snapshot->scale, scale);
    EXPECT_EQ(snapshot->contentSize, frame.size);
    EXPECT_EQ(snapshot->image.width(), std::lround((frame.width() + 12) * scale));
    EXPECT_EQ(snapshot->size.width, snapshot->image.width() / scale);
    // The chip is drawn: its middle is not transparent.
    EXPECT_GT(snapshot->image.pixelColor(snapshot->image.width() / 2, snapshot->image.height() / 2).alpha(),
              0);
    strip().pointerReleased(onStrip({chat.midX() + 10, chat.midY() + 10}));
    run(1.0);
}

// A click on the flying image of a messaging chip acts on the chip: its application's main window toggles.
TEST_F(DragDesktopTest, AClickOnAMessagingChipsFlyingImageTogglesItsWindow) {
    const auto chatApp = launch("com.example.chat");
    const auto inbox = open(chatApp, "Inbox");
    desktop.activateApplication(chatApp);
    auto& app = startDelegate();
    app.messagingStore().add("com.example.chat");
    run(1.0);
    const auto chat = *strip().screenRect(strip().frames().messagingChipFrames.at("com.example.chat"));
    ASSERT_FALSE(desktop.window(inbox)->minimized);

    dragOnStrip({chat.midX(), chat.midY()}, {chat.midX() + 30, chat.maxY() + 40});
    ASSERT_TRUE(drag().landing());
    clickFlyingCarrier();
    run(1.0);
    EXPECT_TRUE(desktop.window(inbox)->minimized);
}

// After a drop the carrier over the whole screen takes clicks only where its flying image is, so a click
// beside the image reaches the windows below; a click on the image acts on its window chip.
TEST_F(DragDesktopTest, TheFlyingImageAloneTakesClicksAndAClickOnItTogglesItsWindow) {
    const auto editor = launch("com.example.editor");
    const auto notes = open(editor, "Notes");
    desktop.activateApplication(editor);
    startDelegate();
    const auto chip = chipOnScreen(windowChipIDs().front());
    dragOnStrip({chip.midX(), chip.midY()}, {chip.midX() + 30, chip.maxY() + 60});
    ASSERT_TRUE(drag().landing());
    std::optional<platform::Rect> hit;
    for (int frame = 0; frame < 10 && !hit; ++frame) {
        run(1.0 / 60);
        hit = drag().flyingCarrierHitRect();
    }
    ASSERT_TRUE(hit);
    const TaskbarPanel* panel = carrier();
    ASSERT_NE(panel, nullptr);
    const auto input = windowRoles.inputArea(panel->windowNumber());
    ASSERT_TRUE(input.has_value()) << "the carrier takes clicks over the whole screen";
    ASSERT_EQ(input->size(), 1U);
    const platform::Rect& frame = panel->frame();
    const platform::Point image{hit->midX() - frame.minX(), frame.maxY() - hit->midY()};
    EXPECT_TRUE(input->front().contains(image));
    EXPECT_LT(input->front().width(), 2 * hit->width());
    EXPECT_LT(input->front().height(), 2 * hit->height());
    ASSERT_FALSE(desktop.window(notes)->minimized);

    // Pressed and released on the image, as the window system delivers it to the carrier.
    QWidget& content = *panel->content();
    const QPointF at(image.x, image.y);
    QMouseEvent press(QEvent::MouseButtonPress, at, content.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&content, &press);
    EXPECT_FALSE(drag().landing()) << "the press took the image back";
    QMouseEvent release(QEvent::MouseButtonRelease, at, content.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&content, &release);
    run(1.0);
    EXPECT_TRUE(desktop.window(notes)->minimized);
    EXPECT_EQ(carrier(), nullptr);
}

// A drawer icon that became a strip chip: a click on its flying image acts on that chip, launching it.
TEST_F(DragDesktopTest, AClickOnAConvertedDrawerIconsFlyingImageLaunchesItsApplication) {
    auto& app = startWithDrawerLauncher();
    auto& drawer = openDrawer();
    const auto notes = liftDrawerCell(drawer, "com.example.alpha");
    sendToDrawer(drawer, QEvent::MouseMove, {notes.maxX() + 10, notes.midY()});
    run(0.1);
    ASSERT_EQ(drag().drawerToStripBundleID(), "com.example.alpha");
    sendToDrawer(drawer, QEvent::MouseMove, {notes.maxX() + 12, notes.midY() + 8});
    sendToDrawer(drawer, QEvent::MouseButtonRelease, {notes.maxX() + 12, notes.midY() + 8});
    ASSERT_TRUE(drag().landing());
    EXPECT_EQ(drag().convertedChipID(), "app-com.example.alpha");

    clickFlyingCarrier();
    EXPECT_TRUE(app.runtime().launchingBundleIDs().contains("com.example.alpha"));
}

// A messaging application kept in the drawer: its icon joins the messaging zone within 8 pt of it and
// returns to the drawer only 24 pt away; released there it leaves the drawer.
TEST_F(DragDesktopTest, ADrawerIconOverTheMessagingZoneBecomesItsChip) {
    platform.environment.set("VUZE_HOVER_TRACE", "1");
    launch("com.example.chat");
    launch("com.example.mail");
    auto& app = startDelegate();
    app.messagingStore().add("com.example.chat");
    app.messagingStore().add("com.example.mail");
    app.drawerStore().add("com.example.mail");
    run(1.0);
    const auto zone = *strip().screenRect(strip().frames().messagingChipFrames.at("com.example.chat"));
    auto& drawer = openDrawer();
    const auto cell = cellOnScreen(drawer, "com.example.mail");
    sendToDrawer(drawer, QEvent::MouseButtonPress, {cell.midX(), cell.midY()});
    sendToDrawer(drawer, QEvent::MouseMove, {cell.midX(), cell.midY() - 12});
    ASSERT_TRUE(drag().draggingPayload());

    const auto moveTo = [&](platform::Point p) {
        sendToDrawer(drawer, QEvent::MouseMove, p);
        run(0.05);
    };
    const auto converted = [&] {
        const auto& c = drag().conversion();
        return c && std::holds_alternative<DragController::DrawerToMessaging>(*c);
    };
    moveTo({zone.minX() - 6, zone.midY()});
    ASSERT_TRUE(converted());
    EXPECT_EQ(drag().draggingPayload()->source, DragSource::messaging);
    EXPECT_TRUE(app.drawerStore().bundleIDs().empty());
    // Its chip in the zone stays empty while the icon is carried.
    const auto chip = std::ranges::find(strip().chips(), "msg-app-com.example.mail", &StripChip::entryID);
    ASSERT_NE(chip, strip().chips().end());
    EXPECT_TRUE(chip->slotHidden);
    moveTo({zone.minX() - 20, zone.midY()});
    EXPECT_TRUE(converted());
    moveTo({zone.minX() - 30, zone.maxY() + 40});
    EXPECT_FALSE(converted());
    EXPECT_EQ(app.drawerStore().bundleIDs(), std::vector<std::string>{"com.example.mail"});

    moveTo({zone.midX(), zone.midY()});
    ASSERT_TRUE(converted());
    sendToDrawer(drawer, QEvent::MouseButtonRelease, {zone.midX(), zone.midY()});
    run(1.0);
    EXPECT_FALSE(drag().landing());
    EXPECT_TRUE(app.drawerStore().bundleIDs().empty());
    const auto& messaging = app.messagingStore().bundleIDs();
    EXPECT_NE(std::ranges::find(messaging, "com.example.mail"), messaging.end());
    EXPECT_TRUE(strip().frames().messagingChipFrames.contains("com.example.mail"));

    // The drawer-to-messaging test leaves a line for each move it decided on.
    platform.settle();
    std::ifstream file(platform.paths.logs() / "com.ostrel.wrenfold.v2" / "hover-trace.jsonl");
    std::vector<std::string> stops;
    std::vector<std::string> steps;
    for (std::string line; std::getline(file, line);) {
        if (line.find(R"("kind":"d2m","bid":"com.example.mail")") != std::string::npos)
            stops.push_back(line.substr(line.find(R"("stop")")));
        for (const auto* kind :
             {R"("kind":"handoff","what":)", R"("kind":"dragStart")", R"("kind":"landing")"}) {
            if (const auto at = line.find(kind); at != std::string::npos)
                steps.push_back(line.substr(at, line.find(',', at + std::string_view(kind).size()) - at));
        }
    }
    EXPECT_EQ(stops,
              (std::vector<std::string>{R"("stop":"outsideZone"})", R"("stop":"ok"})", R"("stop":"ok"})"}));
}

TEST_F(DragDesktopTest, AnApplicationDroppedFromAnotherProgramFliesIntoItsSlotInTheDrawer) {
    auto& app = startDelegate();
    install("com.example.alpha");
    install("com.example.new");
    app.drawerStore().add("com.example.alpha");
    app.keptAppStore().add("com.example.alpha");
    auto& drawer = openDrawer();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(bundleURL("com.example.new")))});
    const QPoint at = (drawer.cellFrames().at("com.example.alpha").center() + QPointF(20, 0)).toPoint();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&drawer, &enter);
    ASSERT_TRUE(drawer.externalGhost());
    const auto slot = cellOnScreen(drawer, "com.example.new");

    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&drawer, &drop);
    // The image leaves the drop point for the ghost's slot, which stays empty until it lands.
    ASSERT_TRUE(drag().landing());
    EXPECT_EQ(drag().landing()->payload.id, "com.example.new");
    ASSERT_TRUE(drag().landingAnchor());
    EXPECT_EQ(drag().landingAnchor()->rect, slot);
    ASSERT_NE(carrier(), nullptr);
    run(0.1);
    EXPECT_EQ(drawer.hiddenCell(), "com.example.new");
    EXPECT_EQ(drawer.drawerIDs(), (std::vector<std::string>{"com.example.alpha", "com.example.new"}));
    run(1.0);
    EXPECT_FALSE(drag().landing());
    EXPECT_FALSE(drawer.hiddenCell());
    EXPECT_EQ(carrier(), nullptr);
}

} // namespace
} // namespace wrenfold::testing
namespace wrenfold::testing {
namespace {

// The strip's height follows its grip through the whole drag and keeps the last height, though the strip's
// own growing band changes the display's work area as it goes.
TEST_F(DragDesktopTest, TheHeightFollowsTheGripThoughTheWorkAreaChangesUnderTheDrag) {
    open(launch("com.example.editor"), "Notes");
    auto& app = startDelegate();
    const auto& root = strip().frames().stripRootScreenRect;
    // The first point of the grip's zone: empty strip space.
    platform::Point from{root.minX(), root.midY()};
    while (from.x < root.maxX() && !strip().isInResizeGripZone(from))
        from.x += 1;
    ASSERT_LT(from.x, root.maxX());
    const double start = app.settingsStore().vuzePanelHeight().points;
    const auto mainDisplay = *desktop.mainDisplay();
    const platform::Rect frame = desktop.displays().displays().front().frame;
    const platform::Point at = pressAndRise(from, 5, 8, [&](int step) {
        // The window manager takes the taller band out of the work area.
        desktop.setDisplayFrame(mainDisplay, frame,
                                platform::Rect(frame.minX(), frame.minY() + 25, frame.width(),
                                               frame.height() - 25 - 62 - 5.0 * step));
        run(0.05);
    });
    EXPECT_EQ(app.settingsStore().vuzePanelHeight().points, start + 40);
    strip().pointerReleased(onStrip(at));
    run(1.0);
    EXPECT_EQ(app.settingsStore().vuzePanelHeight().points, start + 40);
}

} // namespace
} // namespace wrenfold::testing
