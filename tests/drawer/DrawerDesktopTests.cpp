#include "app/AppDelegate.h"
#include "chips/ClosureMenuItem.h"
#include "drawer/DrawerCapsuleButton.h"
#include "drawer/DrawerView.h"
#include "panels/PanelCoordinator.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "platform/UserDefaults.h"
#include "platform/ui/OffscreenRenderer.h"
#include "runtime/AppRuntime.h"
#include "stacks/StackPopupBackdrop.h"
#include "stores/DrawerOrderStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "support/DelegateDesktopTest.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>

#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include <algorithm>

namespace wrenfold {
namespace {

// The real application delegate on a simulated desktop, with the drawer views its one taskbar unit hosts.
struct DrawerDesktopTest : testing::DelegateDesktopTest {
    void SetUp() override { withMenuServices = true; }
    AppDelegate& start() { return startDelegate(); }

    PanelCoordinator& unit() { return *delegate->panelCoordinator()->units().front().coordinator; }
    DrawerCapsuleButton& capsule() {
        auto* view = dynamic_cast<DrawerCapsuleButton*>(unit().capsulePanel()->content());
        if (!view)
            throw std::runtime_error("no capsule");
        return *view;
    }
    DrawerView& openDrawer() {
        if (!unit().drawerWantsOpen())
            capsule().clickCell(3); // the preview cell, or any cell of an empty capsule, toggles the drawer
        run(0.5);
        return drawerGrid();
    }
    // The drawer's grid in the chrome on the panel's backdrop.
    DrawerView& drawerGrid() {
        auto* backdrop = dynamic_cast<StackPopupBackdrop*>(unit().drawerPanel()->content());
        auto* chrome = backdrop ? dynamic_cast<StackPopupChrome*>(backdrop->content()) : nullptr;
        auto* view = chrome ? dynamic_cast<DrawerView*>(chrome->grid()) : nullptr;
        if (!view)
            throw std::runtime_error("no drawer view");
        return *view;
    }
    std::optional<platform::RunningApplication> running(const std::string& bundleID) const {
        const auto apps = workspace.runningApplications(bundleID);
        return apps.empty() ? std::nullopt : std::optional(apps.front());
    }
};

TEST_F(DrawerDesktopTest, TheCapsuleShowsKeptOrRunningMembersAndTogglesTheDrawer) {
    auto& app = start();
    auto& capsule = this->capsule();
    EXPECT_TRUE(capsule.displayedBundleIDs().empty());
    // An empty capsule toggles the drawer from every cell; the drawer opens empty, with its hint.
    auto& drawer = openDrawer();
    EXPECT_TRUE(unit().drawerWantsOpen());
    EXPECT_FALSE(drawer.layout());
    EXPECT_EQ(drawer.chrome()->header(),
              (StackPopupChrome::Header{.title = "Drawer", .note = "Drag apps here", .showsBack = false}));
    EXPECT_EQ(unit().drawerPanel()->frame().size,
              (platform::Size{20 + 3 * 112.5 + 20 + 80, 61.5 + 36 + 6.5 + 88}));
    capsule.clickCell(0);
    run(0.5);
    EXPECT_FALSE(unit().drawerWantsOpen());

    for (const auto* id :
         {"com.example.alpha", "com.example.alpha", "", "com.example.beta", "com.example.gamma"})
        app.drawerStore().add(id);
    app.keptAppStore().add("com.example.alpha");
    app.keptAppStore().add("com.example.gamma");
    // Beta is neither kept nor running: it stays a member but is not shown.
    EXPECT_EQ(capsule.displayedBundleIDs(),
              (std::vector<std::string>{"com.example.alpha", "com.example.gamma"}));
    EXPECT_EQ(drawer.drawerIDs(), capsule.displayedBundleIDs());
    EXPECT_FALSE(capsule.scrollInput().isEnabled()); // one page
    app.keptAppStore().add("com.example.beta");
    app.drawerStore().add("com.example.delta");
    app.keptAppStore().add("com.example.delta");
    EXPECT_TRUE(capsule.scrollInput().isEnabled());
    // While the strip's height is dragged the capsule does not page.
    unit().setInteractiveHeightResizeActive(true);
    EXPECT_FALSE(capsule.scrollInput().isEnabled());
    unit().setInteractiveHeightResizeActive(false);
    EXPECT_TRUE(capsule.scrollInput().isEnabled());
}

TEST_F(DrawerDesktopTest, TheDrawerViewIsBuiltASecondAfterStartBeforeAnyOpen) {
    start();
    run(1.1);
    ASSERT_NE(unit().drawerPanel(), nullptr);
    EXPECT_NO_THROW(drawerGrid());
    EXPECT_FALSE(unit().drawerPanel()->isOrderedIn());
}

TEST_F(DrawerDesktopTest, ClicksLaunchAStoppedApplicationAndHideOrBringForwardARunningOne) {
    placeBundlesInApplications = true;
    install("com.example.alpha");
    auto& app = start();
    app.drawerStore().add("com.example.alpha");
    app.keptAppStore().add("com.example.alpha");
    auto& capsule = this->capsule();

    // Stopped: the click launches it through the runtime.
    capsule.clickCell(0);
    run(1.0);
    ASSERT_TRUE(running("com.example.alpha"));
    // While it launches, clicks are refused; its first window ends the launch.
    open(running("com.example.alpha")->pid, "Main");
    run(1.0);
    EXPECT_FALSE(app.runtime().launchingBundleIDs().contains("com.example.alpha"));

    // Running and active: the click hides it.
    desktop.activateApplication(running("com.example.alpha")->pid);
    run(0.5);
    capsule.clickCell(0);
    run(0.5);
    EXPECT_TRUE(running("com.example.alpha")->isHidden);

    // Hidden and not active: a click on its drawer cell brings it forward, and the drawer closes after.
    auto& drawer = openDrawer();
    ASSERT_TRUE(drawer.cellFrames().contains("com.example.alpha"));
    drawer.clickCell("com.example.alpha");
    run(0.5);
    EXPECT_FALSE(running("com.example.alpha")->isHidden);
    EXPECT_FALSE(unit().drawerWantsOpen());
}

// A program started without a desktop entry (an X11 client named by its class): a click on its cell brings
// its windows back, and once it quits a click says why it cannot be started again.
TEST_F(DrawerDesktopTest, AProgramWithoutAnEntryIsBroughtBackAndExplainedWhenItCannotStart) {
    auto& app = start();
    const auto pid = desktop.launchApplication({.bundleIdentifier = "x11.xcalc", .localizedName = "xcalc"});
    const auto window = open(pid, "Calculator");
    const auto other = open(desktop.launchApplication({.bundleIdentifier = "x11.xeyes"}), "Eyes");
    run(1.0);
    app.drawerStore().add("x11.xcalc");
    app.keptAppStore().add("x11.xcalc");
    desktop.setMinimized(window, true);
    desktop.activateApplication(*desktop.window(other).transform([](const auto& w) { return w.owner; }));
    run(1.0);

    auto& drawer = openDrawer();
    ASSERT_TRUE(drawer.cellFrames().contains("x11.xcalc"));
    drawer.clickCell("x11.xcalc");
    run(1.0);
    EXPECT_FALSE(desktop.window(window)->minimized);
    EXPECT_EQ(desktop.windowOrder().front(), window);
    EXPECT_TRUE(alerts.empty());

    desktop.quitApplication(pid);
    run(1.0);
    capsule().clickCell(0);
    run(1.0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts.front().find("xcalc"), std::string::npos) << alerts.front();

    // Gone, its cell still reads its name, never its identifier.
    auto& kept = openDrawer();
    const QPointF cell = kept.cellFrames().at("x11.xcalc").center();
    QMouseEvent hover(QEvent::MouseMove, cell, kept.mapToGlobal(cell), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&kept, &hover);
    EXPECT_EQ(kept.toolTip(), QStringLiteral("xcalc"));
}

TEST_F(DrawerDesktopTest, ADropFromOutsideEntersTheDrawerAtItsPlaceAndIsSaved) {
    auto& app = start();
    for (const auto* id : {"com.example.alpha", "com.example.beta"}) {
        install(id);
        app.drawerStore().add(id);
        app.keptAppStore().add(id);
    }
    install("com.example.new");
    auto& drawer = openDrawer();
    const QRectF beta = drawer.cellFrames().at("com.example.beta");
    const auto url = [](const std::string& id) {
        return QUrl::fromLocalFile(QString::fromStdString(bundleURL(id)));
    };

    // Dropped on beta's left half: before beta, a member and kept from now on.
    drawer.dropApplications({url("com.example.new")}, beta.center() - QPointF(10, 0));
    const std::vector<std::string> expected{"com.example.alpha", "com.example.new", "com.example.beta"};
    EXPECT_EQ(drawer.drawerIDs(), expected);
    EXPECT_TRUE(app.keptAppStore().contains("com.example.new"));
    // Saved: the display order in the defaults names them in that order.
    std::vector<std::string> saved;
    for (const auto& value :
         platform.defaults.arrayForKey(DrawerOrderStore::kKey).value_or(platform::PropertyArray{}))
        saved.push_back(value.getIf<std::string>() ? *value.getIf<std::string>() : "");
    EXPECT_EQ(saved, expected);

    // One already in the drawer moves: alpha dropped on beta's right half goes after it.
    drawer.dropApplications({url("com.example.alpha")},
                            drawer.cellFrames().at("com.example.beta").center() + QPointF(10, 0));
    EXPECT_EQ(drawer.drawerIDs(),
              (std::vector<std::string>{"com.example.new", "com.example.beta", "com.example.alpha"}));
    EXPECT_EQ(app.drawerStore().bundleIDs().size(), 3u);
}

TEST_F(DrawerDesktopTest, ApplicationsDraggedFromOutsideOpenGhostCellsThatTheirDropFills) {
    platform.environment.set("VUZE_HOVER_TRACE", "1");
    auto& app = start();
    for (const auto* id : {"com.example.alpha", "com.example.beta", "com.example.new", "com.example.other"})
        install(id);
    for (const auto* id : {"com.example.alpha", "com.example.beta"}) {
        app.drawerStore().add(id);
        app.keptAppStore().add(id);
    }
    auto& drawer = openDrawer();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(bundleURL("com.example.new"))),
                  QUrl::fromLocalFile(QString::fromStdString(bundleURL("com.example.other")))});
    // Drags reach the plate, which hands them on to the grid; points are the grid's.
    StackPopupChrome& plate = *drawer.chrome();
    const auto onPlate = [&](QPointF at) { return drawer.mapTo(&plate, at).toPoint(); };
    const auto move = [&](QPointF at) {
        QDragMoveEvent event(onPlate(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&plate, &event);
    };
    const std::vector<std::string> ghosted{"com.example.alpha", "com.example.new", "com.example.other",
                                           "com.example.beta"};
    const std::vector<std::string> listed{"com.example.alpha", "com.example.beta"};

    // Over beta's left half: two empty slots open before beta.
    const QPointF beta = drawer.cellFrames().at("com.example.beta").center() - QPointF(10, 0);
    QDragEnterEvent enter(onPlate(beta), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&plate, &enter);
    EXPECT_EQ(drawer.displayedIDs(), ghosted);
    EXPECT_EQ(drawer.drawerIDs(), listed); // nothing is a member yet
    // Moving over the ghost slots keeps them where they are.
    move(drawer.cellFrames().at("com.example.new").center());
    EXPECT_EQ(drawer.displayedIDs(), ghosted);
    // Held still with the button down, a drag from another X program reports nothing: its ghost stays.
    pointer.setButtonDown(true);
    move(drawer.cellFrames().at("com.example.new").center());
    run(3);
    EXPECT_EQ(drawer.displayedIDs(), ghosted);
    pointer.setButtonDown(std::nullopt);

    // A drag that hears nothing for a second loses its ghost; leaving the plate loses it at once.
    run(1.1);
    EXPECT_FALSE(drawer.externalGhost());
    EXPECT_EQ(drawer.displayedIDs(), listed);
    move(beta);
    ASSERT_TRUE(drawer.externalGhost());
    move(drawer.mapFrom(&plate, QPointF(-2, -2)));
    EXPECT_FALSE(drawer.externalGhost());

    // Dropped on the ghost: the applications take its slots and become members there.
    move(beta);
    QDropEvent drop(onPlate(drawer.cellFrames().at("com.example.other").center()), Qt::CopyAction, &data,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&plate, &drop);
    EXPECT_TRUE(drawer.externalGhost()); // until the next turn
    run(0.1);
    EXPECT_FALSE(drawer.externalGhost());
    EXPECT_EQ(drawer.drawerIDs(), ghosted);
    EXPECT_TRUE(app.keptAppStore().contains("com.example.other"));

    // The hover trace follows the ghost: where it opened, when it went, and the landing.
    platform.settle();
    std::ifstream file(platform.paths.logs() / "com.ostrel.wrenfold.v2" / "hover-trace.jsonl");
    std::vector<std::string> phases;
    for (std::string line; std::getline(file, line);) {
        constexpr std::string_view kGhost = R"("what":"extghost","phase":)";
        if (const auto at = line.find(kGhost); at != std::string::npos)
            phases.push_back(line.substr(at + kGhost.size(), line.rfind('}') - at - kGhost.size()));
    }
    const std::string before = R"x("before(\"com.example.beta\")")x";
    EXPECT_EQ(phases,
              (std::vector<std::string>{before, R"("clear")", before, R"("clear")", before, R"("land")"}));
}

// A drag resting on the capsule springs the drawer open; whatever it then drops on the drawer, taken or
// refused, ends the drag there and the drawer stays open.
TEST_F(DrawerDesktopTest, ADropOnADrawerTheDragSprangOpenLeavesItOpen) {
    auto& app = start();
    for (const auto* id : {"com.example.alpha", "com.example.new"})
        install(id);
    app.drawerStore().add("com.example.alpha");
    app.keptAppStore().add("com.example.alpha");
    const auto mime = [](const QString& path) {
        auto data = std::make_unique<QMimeData>();
        data->setUrls({QUrl::fromLocalFile(path)});
        return data;
    };
    for (const QString& dropped :
         {QStringLiteral("/home/me/notes.txt"), QStringLiteral("/Applications/com.example.new.app")}) {
        SCOPED_TRACE(dropped.toStdString());
        ASSERT_FALSE(unit().drawerWantsOpen());
        auto& capsule = this->capsule();
        capsule.resize(94, 94);
        const auto carried = mime(QStringLiteral("/Applications/com.example.new.app"));
        QDragEnterEvent rest(QPoint(47, 47), Qt::CopyAction, carried.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&capsule, &rest);
        run(0.6);
        ASSERT_TRUE(unit().drawerWantsOpen()) << "sprung open";
        QDragLeaveEvent leave;
        QApplication::sendEvent(&capsule, &leave);

        auto& drawer = drawerGrid();
        StackPopupChrome& plate = *drawer.chrome();
        const QPoint onPlate =
            drawer.mapTo(&plate, drawer.cellFrames().at("com.example.alpha").center()).toPoint();
        const auto data = mime(dropped);
        QDragEnterEvent enter(onPlate, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&plate, &enter);
        QDropEvent drop(onPlate, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&plate, &drop);
        run(1.0);
        EXPECT_TRUE(unit().drawerWantsOpen());
        unit().toggleDrawer();
        run(0.5);
    }
    EXPECT_TRUE(std::ranges::count(app.drawerStore().bundleIDs(), "com.example.new") == 1);
}

TEST_F(DrawerDesktopTest, ApplicationsDroppedOnTheCapsuleEnterAtTheFrontAndOthersAreRefused) {
    auto& app = start();
    install("com.example.alpha");
    install("com.example.new");
    app.drawerStore().add("com.example.alpha");
    app.keptAppStore().add("com.example.alpha");
    auto& capsule = this->capsule();
    capsule.resize(94, 94);
    const auto drop = [&capsule](const std::vector<QString>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const auto& path : paths)
            urls.push_back(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(47, 47), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&capsule, &enter);
        const bool accepted = enter.isAccepted() && capsule.isAppDropTargeted();
        QDropEvent event(QPointF(47, 47), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&capsule, &event);
        return accepted;
    };
    // A plain document is no application: the capsule does not take it.
    EXPECT_FALSE(drop({QStringLiteral("/Users/me/notes.txt")}));
    EXPECT_TRUE(
        drop({QStringLiteral("/Users/me/notes.txt"), QStringLiteral("/Applications/com.example.new.app")}));
    EXPECT_FALSE(capsule.isAppDropTargeted());
    run(0.1);
    EXPECT_EQ(capsule.displayedBundleIDs(),
              (std::vector<std::string>{"com.example.new", "com.example.alpha"}));
    EXPECT_EQ(app.drawerOrderStore().order().front(), "com.example.new");
}

TEST_F(DrawerDesktopTest, TheCellMenuOffersKeepingAndOnlyTakesMessagingAppsOut) {
    auto& app = start();
    for (const auto* id : {"com.apple.finder", "com.example.chat", "com.example.alpha"}) {
        app.drawerStore().add(id);
        app.keptAppStore().add(id);
    }
    app.messagingStore().add("com.apple.finder");
    app.messagingStore().add("com.example.chat");
    auto& drawer = openDrawer();
    const auto membership = [&drawer](const std::string& id) {
        std::vector<std::string> titles;
        for (const auto& title : drawer.menuForCell(id)->titles()) {
            if (title == "Keep in Taskbar" || title == "Pin to Left Side of Taskbar")
                titles.push_back(title);
        }
        return titles;
    };
    EXPECT_EQ(membership("com.apple.finder"), (std::vector<std::string>{"Keep in Taskbar"}));
    EXPECT_EQ(membership("com.example.alpha"), (std::vector<std::string>{"Keep in Taskbar"}));
    EXPECT_EQ(membership("com.example.chat"),
              (std::vector<std::string>{"Keep in Taskbar", "Pin to Left Side of Taskbar"}));
    EXPECT_EQ(drawer.menuForCell("com.example.chat")->item("Pin to Left Side of Taskbar")->isOn, true);

    drawer.menuForCell("com.example.chat")->item("Pin to Left Side of Taskbar")->invoke();
    EXPECT_EQ(std::ranges::count(app.messagingStore().bundleIDs(), "com.example.chat"), 0);
    // Unkeeping a stopped application takes its cell away; it stays a member.
    EXPECT_EQ(drawer.menuForCell("com.example.alpha")->item("Keep in Taskbar")->isOn, true);
    drawer.menuForCell("com.example.alpha")->item("Keep in Taskbar")->invoke();
    EXPECT_FALSE(drawer.cellFrames().contains("com.example.alpha"));
    EXPECT_EQ(app.drawerStore().bundleIDs().size(), 3u);
}

} // namespace
} // namespace wrenfold

namespace wrenfold {
namespace {

struct DrawerRenderTest : DrawerDesktopTest {
    static QImage rendered(QWidget& view, QSize size) {
        view.resize(size);
        return platform::ui::OffscreenRenderer::render(view, 1.0);
    }
    static bool near(QColor a, QColor b, int tolerance = 24) {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
               std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
    }
};

TEST_F(DrawerRenderTest, TheCapsuleDrawsAPageOfIconsWithThePreviewInItsCorner) {
    auto& app = start();
    for (const auto* id :
         {"com.example.a", "com.example.b", "com.example.c", "com.example.d", "com.example.e"}) {
        app.drawerStore().add(id);
        app.keptAppStore().add(id);
    }
    auto& capsule = this->capsule();
    // The standard strip: a 54 pt capsule inside the 20 pt margin.
    const QImage image = rendered(capsule, {94, 94});
    // Outside the capsule nothing is drawn; the rounded corner leaves the plate's corner clear.
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0);
    EXPECT_EQ(image.pixelColor(21, 21).alpha(), 0);
    // Big cell 0's icon is centred 10.5 units left of and above the centre, 21 units wide.
    const QColor big = image.pixelColor(47 - 10, 47 - 10);
    EXPECT_GT(big.alpha(), 200);
    // The preview corner shows the fourth and fifth icons small, with a gap of plate between them.
    EXPECT_FALSE(near(image.pixelColor(47 + 6, 47 + 6), image.pixelColor(47 + 10, 47 + 10), 2));

    // A page further on, the fourth icon has grown into big cell 0.
    capsule.pager().setPointerAway(false);
    capsule.pager().step(1, 2);
    run(1.0);
    EXPECT_DOUBLE_EQ(capsule.pagePosition(), 1.0);
    EXPECT_TRUE(near(rendered(capsule, {94, 94}).pixelColor(37, 37), big));
}

TEST_F(DrawerRenderTest, TheDrawerPageIsADarkGridThatScrollsWhenItsRoomIsShort) {
    auto& app = start();
    for (int i = 0; i < 8; ++i) {
        const auto id = "com.example.app" + std::to_string(i);
        app.drawerStore().add(id);
        app.keptAppStore().add(id);
    }
    auto& drawer = openDrawer();
    struct Case {
        double roomHeight;
        StackGridLayout::Result layout;
    };
    for (const Case& c : {Case{600, {4, 2, false}}, Case{200, {7, 1, true}}}) {
        unit().closeDrawer();
        run(0.5);
        drawer.setLimits(StackGridLayout::Limits::drawer(1440, c.roomHeight));
        openDrawer();
        ASSERT_EQ(drawer.layout(), c.layout) << c.roomHeight;
        // Cells of 112.5 pt, the side paddings (the scroller's gutter when it scrolls), the margins and the
        // arrow: the panel takes the size the chrome asks for.
        const QSizeF panel(c.layout.columns * 112.5 + 20 + (c.layout.scrolls ? 36.5 : 20) + 80,
                           61.5 + c.layout.visibleRows * 102 + 6.5 + 88);
        EXPECT_DOUBLE_EQ(unit().drawerPanel()->frame().size.width, panel.width());
        EXPECT_DOUBLE_EQ(unit().drawerPanel()->frame().size.height, panel.height());
        auto& backdrop = dynamic_cast<StackPopupBackdrop&>(*unit().drawerPanel()->content());
        // Its arrow points at the capsule.
        EXPECT_DOUBLE_EQ(backdrop.arrowOffset(),
                         unit().capsulePanel()->frame().midX() - unit().drawerPanel()->frame().midX());
        const QImage image = rendered(backdrop, panel.toSize());
        const QRectF plate(40, 40, panel.width() - 80, panel.height() - 88);
        // The plate is dark in the light appearance too; the margin around it is clear.
        const QColor fill = image.pixelColor(int(plate.left() + 8), int(plate.top() + 40));
        EXPECT_LT(fill.lightness(), 60);
        EXPECT_GT(fill.alpha(), 200);
        EXPECT_EQ(image.pixelColor(10, 10).alpha(), 0);
        // Every visible cell shows its icon 5 pt below its top.
        for (const auto& [id, cell] : drawer.cellFrames()) {
            const QRectF frame(drawer.mapTo(&backdrop, cell.topLeft()), cell.size());
            EXPECT_GT(image.pixelColor(int(frame.center().x()), int(frame.top() + 5 + 38)).lightness(), 90)
                << id;
            EXPECT_TRUE(plate.contains(frame)) << id;
        }
        EXPECT_EQ(drawer.cellFrames().size(),
                  static_cast<std::size_t>(c.layout.columns * c.layout.visibleRows));
    }
    // The short room scrolls to the eighth application, and no further; closed, the drawer opens at its top.
    EXPECT_FALSE(drawer.cellFrames().contains("com.example.app7"));
    drawer.chrome()->scrollTo(1000);
    EXPECT_DOUBLE_EQ(drawer.chrome()->scrollOffset(), 102);
    EXPECT_TRUE(drawer.cellFrames().contains("com.example.app7"));
    EXPECT_FALSE(drawer.cellFrames().contains("com.example.app0"));
    unit().closeDrawer();
    run(0.5);
    openDrawer();
    EXPECT_EQ(drawer.chrome()->scrollOffset(), 0);
    EXPECT_TRUE(drawer.cellFrames().contains("com.example.app0"));
}

// A black glyph on a clear ground, as xterm's icon is, stands on a light tile on the dark plate; a coloured
// icon keeps the plate around it.
TEST_F(DrawerRenderTest, ABlackIconOnAClearGroundStaysVisibleOnTheDarkPlate) {
    auto& app = start();
    for (const auto* id : {"org.example.term.mono", "com.example.colour"}) {
        install(id);
        app.drawerStore().add(id);
        app.keptAppStore().add(id);
    }
    auto& drawer = openDrawer();
    auto& backdrop = dynamic_cast<StackPopupBackdrop&>(*unit().drawerPanel()->content());
    const QImage image = rendered(backdrop, backdrop.size());
    const auto iconPoint = [&](const std::string& id, double x, double y) {
        const QRectF cell = drawer.cellFrames().at(id);
        const QPointF icon(cell.center().x() - DrawerView::kIconSize / 2, cell.top() + DrawerView::kIconTop);
        const QPoint at = drawer.mapTo(&backdrop, (icon + QPointF(x, y) * DrawerView::kIconSize).toPoint());
        return image.pixelColor(at);
    };
    EXPECT_GT(iconPoint("org.example.term.mono", 0.15, 0.5).lightness(), 180);
    EXPECT_LT(iconPoint("org.example.term.mono", 0.5, 0.5).lightness(), 40);
    // The coloured icon's rounded corner shows the dark plate.
    EXPECT_LT(iconPoint("com.example.colour", 0.01, 0.01).lightness(), 60);
}

// The drawer's frame in the chrome: five columns and three of more rows make a plate 619 by 374 points whose
// scroller reaches its bottom edge, under a title 28 points down and a separator.
TEST(DrawerChromeTest, FiveColumnsOfThreeScrollingRowsGiveTheDrawerPlate) {
    const auto& metrics = StackPlateMetrics::drawer();
    const StackGridLayout::Result layout{5, 3, true};
    const auto content = StackPopupChrome::contentSize(metrics, layout, false);
    EXPECT_DOUBLE_EQ(content.width, 619);
    EXPECT_DOUBLE_EQ(content.height, 374);
    StackPopupChrome chrome(nullptr, metrics, StackPopupAppearance::alwaysDark, ColorScheme::light);
    chrome.setLayout(layout);
    EXPECT_EQ(chrome.effectiveScheme(), ColorScheme::dark);
    EXPECT_EQ(chrome.scrollViewRect(), QRectF(20, 61.5, 598.5, 312.5));
    EXPECT_DOUBLE_EQ(chrome.scrollViewRect().bottom(), content.height);
    EXPECT_DOUBLE_EQ(chrome.titleRect().center().y(), 28);
    EXPECT_EQ(chrome.separatorRect(), QRectF(20, 56.5, 579, 1));
}

} // namespace
} // namespace wrenfold

namespace wrenfold {
namespace {

TEST_F(DrawerRenderTest, AnApplicationDragAimedAtTheCapsuleFadesInASoftHaloOutsideItsOutline) {
    auto& app = start();
    app.drawerStore().add("com.example.alpha");
    app.keptAppStore().add("com.example.alpha");
    auto& capsule = this->capsule();
    capsule.resize(94, 94);
    const QImage resting = rendered(capsule, {94, 94});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/Applications/com.example.new.app"))});
    install("com.example.new");
    QDragEnterEvent enter(QPoint(47, 47), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&capsule, &enter);
    ASSERT_TRUE(capsule.isAppDropTargeted());

    // Halfway through the 0.22 s fade the halo is fainter than at its end.
    platform.scheduler.advance(0.11);
    const QImage midway = rendered(capsule, {94, 94});
    run(0.3);
    const QImage full = rendered(capsule, {94, 94});
    // The capsule (54 pt, grown to 1.04) ends near x = 75 at its middle height.
    const auto alpha = [](const QImage& image, int x) { return image.pixelColor(x, 47).alpha(); };
    EXPECT_EQ(alpha(resting, 78), 0);
    EXPECT_GT(alpha(full, 76), alpha(midway, 76));
    EXPECT_GT(alpha(midway, 76), 0);
    // It fades with the distance and is gone well before 15 pt out.
    EXPECT_GT(alpha(full, 76), alpha(full, 79));
    EXPECT_GT(alpha(full, 79), 0);
    EXPECT_EQ(alpha(full, 91), 0);

    QDragLeaveEvent leave;
    QApplication::sendEvent(&capsule, &leave);
    run(0.3);
    EXPECT_EQ(alpha(rendered(capsule, {94, 94}), 78), 0);
}

TEST_F(DrawerDesktopTest, ALaunchingIconRisesAndFallsEasedEveryQuarterSecondUntilItsLaunchEnds) {
    auto& app = start();
    platform::SimDesktop::InstalledApplication slow;
    slow.bundleURL = "/Applications/Player.app";
    slow.application.bundleIdentifier = "com.example.player";
    slow.application.bundleURL = slow.bundleURL;
    slow.infoDictionary = platform::PropertyDictionary{{"CFBundleIdentifier", "com.example.player"}};
    slow.launchDelay = 1.6;
    desktop.installApplication(slow);
    app.drawerStore().add("com.example.player");
    app.keptAppStore().add("com.example.player");
    auto& capsule = this->capsule();
    capsule.resize(94, 94);
    capsule.clickCell(0);
    ASSERT_TRUE(app.runtime().launchingBundleIDs().contains("com.example.player"));
    const double startedAt = platform.clock.mediaTime();
    // Each move eases over the quarter second: halfway up after 1/8 s, up after 1/4, down again after 1/2.
    for (const auto& [at, lift] : std::vector<std::pair<double, double>>{{0.125, 0.5}, {0.25, 1}, {0.5, 0}}) {
        platform.scheduler.advance(startedAt + at - platform.clock.mediaTime());
        EXPECT_NEAR(capsule.bounceLift("com.example.player"), lift, 0.05) << at;
    }
    // Running without a window, its launch ends after 20 s; the icon settles and stays down.
    run(21.0);
    EXPECT_EQ(capsule.bounceLift("com.example.player"), 0);
}

} // namespace
} // namespace wrenfold

namespace wrenfold {
namespace {

// Counts the capsule's paints.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST_F(DrawerRenderTest, TheCapsuleRepaintsWhenWhatItDrawsChangedNotForEveryWindowChange) {
    placeBundlesInApplications = true;
    install("com.example.alpha");
    auto& app = start();
    app.drawerStore().add("com.example.alpha");
    app.keptAppStore().add("com.example.alpha");
    const auto editor = launch("com.example.editor");
    const auto draft = open(editor, "Draft");
    auto& capsule = this->capsule();
    PaintCounter counter;
    capsule.installEventFilter(&counter);
    const auto paintsDuring = [&](const std::function<void()>& change) {
        run(1.0);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        counter.paints = 0;
        change();
        run(3.0);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return counter.paints;
    };
    ASSERT_GT(paintsDuring([&] { app.drawerStore().add("com.example.editor"); }), 0)
        << "a running member joined the capsule";

    // Windows that come, go and change their titles change nothing the capsule draws.
    EXPECT_EQ(paintsDuring([&] {
                  desktop.setTitle(draft, "Draft 2");
                  open(editor, "Notes");
                  desktop.setTitle(draft, "Draft 3");
              }),
              0);

    // An icon updated on disk is drawn again once a change comes after the icons' check.
    const auto alphaPath = workspace.urlForApplication("com.example.alpha").value_or("");
    const QImage before = rendered(capsule, {94, 94});
    EXPECT_GT(paintsDuring([&] {
                  appIcons.updateBundle(alphaPath);
                  desktop.activateApplication(editor);
                  run(1.0);
                  desktop.setTitle(draft, "Draft 4");
              }),
              0);
    // Big cell 0's icon is centred 10.5 units left of and above the centre.
    EXPECT_NE(rendered(capsule, {94, 94}).pixelColor(31, 31), before.pixelColor(31, 31));
}

} // namespace
} // namespace wrenfold
