#include "panels/DrawerPlateView.h"
#include "panels/PanelsTestDesktop.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::Point;
using platform::PointerEvent;
using platform::PointerEventKind;
using platform::PointerMonitorScope;
using platform::Rect;
using Spring = ExternalDragSpringLoad;

struct DrawerTest : testing::PanelsTest {
    std::unique_ptr<PanelCoordinator> unit;
    void SetUp() override { unit = makeUnit(); }
    bool drawerShown() const { return unit->drawerPanel() && unit->drawerPanel()->isOrderedIn(); }
    void hoverCapsule(bool over) { unit->handleExternalDragSpring({Spring::EventKind::capsuleHover, over}); }
};

TEST_F(DrawerTest, OpensAboveTheCapsuleAndFadesOutOnAClickElsewhere) {
    unit->toggleDrawer();
    ASSERT_TRUE(drawerShown());
    EXPECT_TRUE(unit->drawerWantsOpen());
    EXPECT_TRUE(unit->visibilityState().autoHideInhibitors.contains(EdgeAutoHideInhibitor::drawerOpen));
    const platform::Rect capsule = unit->capsulePanel()->frame();
    const platform::Rect plate = unit->drawerPanel()->frame();
    // The plate (the panel less its 40 pt margin) starts 3 pt above the visible capsule, centred on it.
    EXPECT_DOUBLE_EQ(plate.minY() + 40, capsule.maxY() - 20 + 3);
    EXPECT_DOUBLE_EQ(plate.width(), 457.5);
    EXPECT_DOUBLE_EQ(unit->drawerView()->arrowOffset(), capsule.midX() - plate.midX());
    EXPECT_EQ(unit->drawerPanel()->level(), 3);

    // A press on the drawer's own plate keeps it; a press in another application closes it with a fade.
    pointer.send({PointerEventKind::leftDown, {plate.midX(), plate.midY()}}, PointerMonitorScope::local);
    EXPECT_TRUE(unit->drawerWantsOpen());
    pointer.send({PointerEventKind::leftDown, {100, 600}});
    EXPECT_FALSE(unit->drawerWantsOpen());
    EXPECT_TRUE(unit->visibilityState().autoHideInhibitors.empty());
    run(0.08);
    EXPECT_TRUE(drawerShown());
    EXPECT_LT(unit->drawerPanel()->alpha(), 1);
    run(0.1);
    EXPECT_FALSE(drawerShown());
    EXPECT_EQ(pointer.monitorCount(PointerMonitorScope::global), 0u);
}

TEST_F(DrawerTest, ItsPanelIsBuiltASecondAfterTheUnitSoTheFirstOpenFindsItReady) {
    EXPECT_EQ(unit->drawerPanel(), nullptr);
    run(0.9);
    EXPECT_EQ(unit->drawerPanel(), nullptr);
    run(0.2);
    ASSERT_NE(unit->drawerPanel(), nullptr);
    EXPECT_FALSE(drawerShown()); // built, not shown
    const auto* built = unit->drawerPanel();
    unit->openDrawer();
    EXPECT_EQ(unit->drawerPanel(), built);
    EXPECT_TRUE(drawerShown());
}

TEST_F(DrawerTest, DropZonesByWhereTheDragCameFrom) {
    run(1.0);
    const Rect bar = unit->dockPanel()->frame().insetBy(20, 20);
    const Rect capsule = unit->capsulePanel()->frame().insetBy(12, 12);
    EXPECT_EQ(unit->dropZones(DragSource::drawer), std::vector{bar});
    EXPECT_TRUE(unit->dropZones(DragSource::folder).empty());
    EXPECT_EQ(unit->dropZones(DragSource::strip), std::vector{capsule});

    // With the drawer shown, its plate counts too, raised to the top of the display's usable area.
    unit->openDrawer();
    run(0.1);
    const Rect plate = unit->drawerPanel()->frame().insetBy(40, 40);
    const auto zones = unit->dropZones(DragSource::messaging);
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0], capsule);
    EXPECT_EQ(zones[1].origin, plate.origin);
    EXPECT_EQ(zones[1].width(), plate.width());
    EXPECT_DOUBLE_EQ(zones[1].maxY(), screens.screens().front().visibleFrame.maxY());
}

TEST_F(DrawerTest, AClickOnTheStripClosesItButADragFromThereDoesNot) {
    unit->openDrawer();
    const platform::Rect strip = unit->dockPanel()->frame().insetBy(20, 20);
    const Point press{strip.minX() + 30, strip.midY()};
    pointer.send({PointerEventKind::leftDown, press}, PointerMonitorScope::local);
    pointer.send({PointerEventKind::dragged, {press.x + 20, press.y}}, PointerMonitorScope::local);
    pointer.send({PointerEventKind::leftUp, {press.x + 20, press.y}}, PointerMonitorScope::local);
    EXPECT_TRUE(unit->drawerWantsOpen());
    pointer.send({PointerEventKind::leftDown, press}, PointerMonitorScope::local);
    pointer.send({PointerEventKind::leftUp, {press.x + 3, press.y}}, PointerMonitorScope::local);
    EXPECT_FALSE(unit->drawerWantsOpen());
}

// The session reports presses on every window, the strip's among them; only the strip's own events tell a
// click there from the start of a drag, so a press reported from outside does not close the drawer.
TEST_F(DrawerTest, APressTheSessionReportsOnTheStripLeavesItToTheStripAndEscapeClosesIt) {
    unit->openDrawer();
    const platform::Rect strip = unit->dockPanel()->frame().insetBy(20, 20);
    pointer.send({PointerEventKind::leftDown, {strip.minX() + 30, strip.midY()}});
    EXPECT_TRUE(unit->drawerWantsOpen());
    pointer.send({PointerEventKind::escapeKey, {100, 600}});
    EXPECT_FALSE(unit->drawerWantsOpen());
}

TEST_F(DrawerTest, ReopeningDuringTheFadeKeepsItShown) {
    unit->openDrawer();
    unit->closeDrawer();
    run(0.05);
    unit->openDrawer();
    run(0.3);
    EXPECT_TRUE(drawerShown());
    EXPECT_EQ(unit->drawerPanel()->alpha(), 1);
}

TEST_F(DrawerTest, AnOutsideDragRestingOnTheCapsuleSpringsItOpenAndLeavingClosesIt) {
    hoverCapsule(true);
    run(0.3);
    // Leaving before 0.4 s cancels; coming back starts a fresh 0.4 s.
    hoverCapsule(false);
    run(0.3);
    hoverCapsule(true);
    run(0.3);
    EXPECT_FALSE(unit->drawerWantsOpen());
    run(0.15);
    ASSERT_TRUE(drawerShown());
    // Above the other application's windows while its drag hovers, so it can take the drop.
    EXPECT_EQ(unit->drawerPanel()->level(), 25);
    unit->handleExternalDragSpring({Spring::EventKind::drawerHover, true});
    hoverCapsule(false);
    run(1.0);
    EXPECT_TRUE(unit->drawerWantsOpen());
    unit->handleExternalDragSpring({Spring::EventKind::drawerHover, false});
    run(0.3);
    EXPECT_TRUE(unit->drawerWantsOpen());
    run(0.1);
    EXPECT_FALSE(unit->drawerWantsOpen());
    run(0.2);
    EXPECT_EQ(unit->drawerPanel()->level(), 3);
}

TEST_F(DrawerTest, ADropEndsTheSpringWithoutClosingAnOpenDrawer) {
    hoverCapsule(true);
    run(0.5);
    ASSERT_TRUE(unit->drawerWantsOpen());
    hoverCapsule(false);
    unit->handleExternalDragSpring({Spring::EventKind::dragEnded});
    run(1.0);
    EXPECT_TRUE(unit->drawerWantsOpen());
    EXPECT_EQ(unit->externalDragSpring(), Spring::State{});
}

TEST(ExternalDragSpringLoad, TimersFireOnlyWhileTheirConditionHolds) {
    using E = Spring::Effect;
    Spring::State state;
    EXPECT_EQ(state.handle({Spring::EventKind::capsuleHover, true}, false), std::vector{E::armOpenTimer});
    EXPECT_TRUE(state.handle({Spring::EventKind::capsuleHover, true}, false).empty());
    EXPECT_EQ(state.handle({Spring::EventKind::capsuleHover, false}, false), std::vector{E::cancelOpenTimer});
    // A timer that was cancelled in between does nothing when it fires anyway.
    EXPECT_TRUE(state.handle({Spring::EventKind::openTimerFired}, false).empty());
    state.handle({Spring::EventKind::capsuleHover, true}, false);
    EXPECT_EQ(state.handle({Spring::EventKind::openTimerFired}, false), std::vector{E::openDrawer});
    EXPECT_EQ(state.handle({Spring::EventKind::capsuleHover, false}, true), std::vector{E::armCloseTimer});
    EXPECT_EQ(state.handle({Spring::EventKind::drawerHover, true}, true), std::vector{E::cancelCloseTimer});
    EXPECT_EQ(state.handle({Spring::EventKind::drawerHover, false}, true), std::vector{E::armCloseTimer});
    EXPECT_EQ(state.handle({Spring::EventKind::dragEnded}, true), std::vector{E::cancelCloseTimer});
    EXPECT_EQ(state, Spring::State{});
}

struct DrawerAcrossDisplaysTest : testing::PanelsTest {
    std::unique_ptr<TaskbarScreenOrchestrator> orchestrator;
    void SetUp() override {
        desktop.addDisplay({.uuid = "B", .frame = platform::Rect(1440, 0, 1440, 900)});
        settings.setTaskbarScreenPlacement(TaskbarScreenPlacement::allScreens());
        orchestrator = makeOrchestrator();
        orchestrator->start();
        platform.settle();
    }
    PanelCoordinator& unit(std::size_t i) { return *orchestrator->units()[i].coordinator; }
};

TEST_F(DrawerAcrossDisplaysTest, OneDrawerOpenAcrossAllDisplays) {
    unit(0).openDrawer();
    unit(1).openDrawer();
    EXPECT_FALSE(unit(0).drawerWantsOpen());
    EXPECT_TRUE(unit(1).drawerWantsOpen());
    EXPECT_GE(unit(1).drawerPanel()->frame().midX(), 1440);
}

TEST_F(DrawerAcrossDisplaysTest, TheDropZonesOfEveryDisplayInUnitOrder) {
    const auto zones = orchestrator->dropZones(DragSource::drawer);
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0], unit(0).dockPanel()->frame().insetBy(20, 20));
    EXPECT_EQ(zones[1], unit(1).dockPanel()->frame().insetBy(20, 20));
}

TEST_F(DrawerAcrossDisplaysTest, OneTooltipAcrossAllDisplays) {
    const auto request = [this](std::size_t i) {
        const Rect strip = unit(i).dockPanel()->frame().insetBy(20, 20);
        return WindowTitleTooltipRequest{"chip", "Title", Rect(strip.minX() + 10, strip.minY() + 5, 50, 44)};
    };
    pointer.warpTo({100, 30});
    unit(0).handleWindowTitleTooltipEvent(request(0));
    unit(1).handleWindowTitleTooltipEvent(request(1));
    EXPECT_FALSE(unit(0).windowTitleTooltipPanel()->isOrderedIn());
    EXPECT_TRUE(unit(1).windowTitleTooltipPanel()->isOrderedIn());
    // A drawer opening elsewhere dismisses it too.
    unit(0).openDrawer();
    EXPECT_FALSE(unit(1).windowTitleTooltipPanel()->isOrderedIn());
}

TEST_F(DrawerAcrossDisplaysTest, ARestingOutsideDragStillLetsTheOtherDisplayWake) {
    settings.setEdgeAutoHideDelay(0.5);
    pointer.moveTo({2000, 400});
    run(0.5);
    ASSERT_FALSE(unit(1).panelsAreVisible());
    // A drag from another application hovers display A's capsule; the window system reports no move while it
    // rests, yet the pointer now lies in display B's hot zone.
    unit(0).handleExternalDragSpring({Spring::EventKind::capsuleHover, true});
    pointer.warpTo({2000, 2});
    run(0.7);
    EXPECT_TRUE(unit(1).panelsAreVisible());
    unit(0).handleExternalDragSpring({Spring::EventKind::dragEnded});
}

} // namespace
} // namespace wrenfold
