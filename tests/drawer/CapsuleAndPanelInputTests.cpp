#include "support/DelegateDesktopTest.h"

#include "app/AppDelegate.h"
#include "panels/PanelCoordinator.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "statusmenu/MenuTrackingSlider.h"
#include "statusmenu/PreferenceSliderMenuItemView.h"
#include "statusmenu/StatusMenuAssembly.h"
#include "statusmenu/StatusMenuController.h"
#include "statusmenu/StatusMenuView.h"
#include "stores/AppSettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <functional>
#include <vector>

namespace wrenfold {
namespace {

// The real delegate on a simulated desktop, with the status menu's services.
struct PanelInputTest : testing::DelegateDesktopTest {
    void SetUp() override { withMenuServices = true; }
    AppDelegate& launched() { return startDelegate(); }
};

PanelCoordinator& firstUnit(AppDelegate& app) {
    return *app.panelCoordinator()->units().front().coordinator;
}

// A secondary click, as the window system delivers it, at `point` of `widget`.
void rightClick(QWidget& widget, QPointF point) {
    QMouseEvent press(QEvent::MouseButtonPress, point, widget.mapToGlobal(point), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, widget.mapToGlobal(point), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

TEST_F(PanelInputTest, ASecondaryClickOnTheCapsuleOpensTheStatusMenu) {
    auto& app = launched();
    TaskbarPanel* capsule = firstUnit(app).capsulePanel();
    ASSERT_NE(capsule, nullptr);
    ASSERT_NE(capsule->content(), nullptr);
    QWidget& content = *capsule->content();
    rightClick(content, QRectF(content.rect()).center());
    ASSERT_NE(app.statusMenu().statusMenuView(), nullptr);
    EXPECT_TRUE(app.statusMenu().statusMenuView()->menu().isVisible());
    EXPECT_TRUE(app.statusMenu().statusMenuController().isPresentedFromTaskbar);
    app.statusMenu().statusMenuView()->close();
}

// A secondary press outside the drawer's plate closes the open drawer, on the capsule (where it opens the
// status menu) as anywhere else; a press on the plate, or the capsule's own left press, leaves it to them.
TEST_F(PanelInputTest, ASecondaryPressOutsideThePlateClosesTheOpenDrawer) {
    auto& app = launched();
    PanelCoordinator& unit = firstUnit(app);
    using Kind = platform::PointerEventKind;
    const auto middle = [](const TaskbarPanel* panel) {
        return platform::Point{panel->frame().midX(), panel->frame().midY()};
    };
    struct Case {
        const char* what;
        Kind kind;
        std::function<platform::Point()> where;
        bool staysOpen;
    };
    const std::vector<Case> cases{
        {"right press on the capsule", Kind::rightDown, [&] { return middle(unit.capsulePanel()); }, false},
        {"right press on the strip", Kind::rightDown, [&] { return middle(unit.dockPanel()); }, false},
        {"right press on the plate", Kind::rightDown, [&] { return middle(unit.drawerPanel()); }, true},
        {"left press on the capsule", Kind::leftDown, [&] { return middle(unit.capsulePanel()); }, true},
    };
    for (const auto& [what, kind, where, staysOpen] : cases) {
        if (!unit.drawerWantsOpen())
            unit.toggleDrawer();
        run(0.5);
        ASSERT_TRUE(unit.drawerWantsOpen()) << what;
        pointer.send({kind, where()}, platform::PointerMonitorScope::local);
        run(0.5);
        EXPECT_EQ(unit.drawerWantsOpen(), staysOpen) << what;
    }

    // On screen: the capsule's secondary click opens the status menu and the drawer goes.
    ASSERT_TRUE(unit.drawerWantsOpen());
    QWidget& capsule = *unit.capsulePanel()->content();
    pointer.send({Kind::rightDown, middle(unit.capsulePanel())}, platform::PointerMonitorScope::local);
    rightClick(capsule, QRectF(capsule.rect()).center());
    ASSERT_NE(app.statusMenu().statusMenuView(), nullptr);
    EXPECT_TRUE(app.statusMenu().statusMenuView()->menu().isVisible());
    run(0.5);
    EXPECT_FALSE(unit.drawerWantsOpen());
    app.statusMenu().statusMenuView()->close();
}

TEST_F(PanelInputTest, TheWakeDelaySliderFollowsADragAndTheSettingTakesTheStepReleased) {
    auto& app = launched();
    app.statusMenu().presentTaskbarMenu(QPoint(100, 100));
    StatusMenuView& view = *app.statusMenu().statusMenuView();
    MenuTrackingSlider& slider = view.edgeSlider().slider();
    const double before = app.settingsStore().edgeAutoHideDelay();
    const int start = slider.value();
    const int released = start < 16 ? 24 : 4;

    // The drag passes a step on its way: the slider follows, the setting and the menu stay.
    slider.setSliderDown(true);
    slider.setSliderPosition(10);
    EXPECT_EQ(slider.value(), 10);
    run(0.5);
    EXPECT_EQ(app.settingsStore().edgeAutoHideDelay(), before);
    EXPECT_TRUE(view.menu().isVisible());
    EXPECT_TRUE(view.edgeSlider().isVisible());

    slider.setSliderPosition(released);
    slider.setSliderDown(false);
    run(0.5);
    EXPECT_EQ(app.settingsStore().edgeAutoHideDelay(), AppSettingsStore::autoHideDelay(released));
    EXPECT_TRUE(view.menu().isVisible());
    EXPECT_EQ(view.edgeSlider().slider().value(), released);
    view.close();
}

TEST_F(PanelInputTest, TheCapsuleAndTheOpenDrawerTakeClicksOnlyWhereTheyDraw) {
    auto& app = launched();
    PanelCoordinator& unit = firstUnit(app);
    TaskbarPanel* capsule = unit.capsulePanel();
    ASSERT_NE(capsule, nullptr);
    const auto capsuleInput = windowRoles.inputArea(capsule->windowNumber());
    ASSERT_TRUE(capsuleInput.has_value());
    EXPECT_EQ(*capsuleInput,
              (std::vector{platform::Rect(20, 20, capsule->width() - 40, capsule->height() - 40)}));

    unit.toggleDrawer();
    run(0.5);
    TaskbarPanel* drawer = unit.drawerPanel();
    ASSERT_NE(drawer, nullptr);
    ASSERT_TRUE(drawer->isOrderedIn());
    const auto drawerInput = windowRoles.inputArea(drawer->windowNumber());
    ASSERT_TRUE(drawerInput.has_value());
    ASSERT_EQ(drawerInput->size(), 1u);
    // Its plate's rectangle, on the screen: clear of the capsule's drawing below it.
    const platform::Rect plate = drawer->frame().insetBy(40, 40);
    // In whole pixels.
    EXPECT_NEAR(drawerInput->front().width(), plate.width(), 1);
    EXPECT_NEAR(drawerInput->front().height(), plate.height(), 1);
    EXPECT_GT(plate.minY(), capsule->frame().insetBy(20, 20).maxY());
    EXPECT_LT(drawer->frame().minY(), capsule->frame().insetBy(20, 20).maxY());
}

TEST_F(PanelInputTest, TheStripStandsAboveTheBandAnotherPanelKeepsAndFollowsIt) {
    auto& app = launched();
    TaskbarPanel* dock = firstUnit(app).dockPanel();
    ASSERT_NE(dock, nullptr);
    const double floor = dock->frame().minY();
    const platform::Rect screen = desktop.displays().displays().front().frame;
    const double screenBottom = screen.maxY();
    const auto bandBefore = windowRoles.reservedBand(dock->windowNumber());
    ASSERT_TRUE(bandBefore.has_value());

    // Another panel 40 pt high along the whole bottom, in window-server coordinates.
    windowRoles.setOtherBottomBands({platform::Rect(screen.minX(), screenBottom - 40, screen.width(), 40)});
    run(1.0);
    EXPECT_EQ(dock->frame().minY(), floor + 40);
    const auto band = windowRoles.reservedBand(dock->windowNumber());
    ASSERT_TRUE(band.has_value());
    // The strip's reservation covers the other panel's band and its own above it.
    EXPECT_EQ(band->maxY(), screenBottom);
    EXPECT_EQ(band->height(), bandBefore->height() + 40);

    windowRoles.setOtherBottomBands({});
    run(1.0);
    EXPECT_EQ(dock->frame().minY(), floor);
}

} // namespace
} // namespace wrenfold
