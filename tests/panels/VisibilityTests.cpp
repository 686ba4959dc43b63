#include "panels/PanelsTestDesktop.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::Point;

// One unit on the 1440 × 900 display, auto-hiding with a 0.5 s wake delay, its orchestrator feeding it the
// pointer.
struct EdgeAutoHideTest : testing::PanelsTest {
    std::unique_ptr<TaskbarScreenOrchestrator> orchestrator;
    PanelCoordinator* unit = nullptr;

    void SetUp() override {
        settings.setEdgeAutoHideDelay(0.5);
        platform.environment.set("VUZE_EDGEHOVER_TRACE", "1");
        orchestrator = makeOrchestrator();
        orchestrator->start();
        platform.settle();
        unit = orchestrator->units().front().coordinator.get();
    }
    bool shown() const { return unit->panelsAreVisible() && unit->dockPanel()->isOrderedIn(); }
};

// Maximized windows may use the whole display exactly while the strip is away.
TEST_F(EdgeAutoHideTest, TheStripReservesItsBandOnlyWhileShown) {
    const auto strip = unit->dockPanel()->windowNumber();
    const platform::Rect band(0, 900 - 62, 1440, 62);
    movePointer({720, 30});
    run(1.0);
    EXPECT_EQ(windowRoles.reservedBand(strip), band);
    movePointer({720, 400});
    run(0.3);
    ASSERT_FALSE(shown());
    EXPECT_EQ(windowRoles.reservedBand(strip), std::nullopt);
    movePointer({300, 2});
    run(0.6);
    ASSERT_TRUE(shown());
    EXPECT_EQ(windowRoles.reservedBand(strip), band);
}

TEST_F(EdgeAutoHideTest, HidesAfterThePointerLeavesAndWakesInTheHotZone) {
    movePointer({720, 30}); // over the strip
    run(1.0);
    EXPECT_TRUE(shown());

    movePointer({720, 400}); // away
    run(0.1);
    EXPECT_TRUE(shown());
    run(0.15);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(unit->capsulePanel()->isOrderedIn());
    EXPECT_TRUE(unit->visibilityState().hideReasons.contains(PanelVisibilityReason::edgeAutoHide));

    // Resting in the 4 pt hot zone wakes it after the delay; leaving the zone first cancels the wake.
    movePointer({300, 3});
    run(0.3);
    movePointer({300, 10});
    run(0.5);
    EXPECT_FALSE(shown());
    movePointer({300, 2});
    run(0.4);
    EXPECT_FALSE(shown());
    run(0.15);
    EXPECT_TRUE(shown());

    // Both flips are in the process's visibility history.
    const auto& changes = visibilityRecorder.history().changes;
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].unit, unit->stripSurfaceID());
    EXPECT_FALSE(changes[0].visible);
    EXPECT_EQ(changes[0].reasons, std::vector<std::string>{"edgeAutoHide"});
    EXPECT_EQ(changes[0].screen, desktop.displays().displays().front().uuid);
    EXPECT_TRUE(changes[1].visible);
    EXPECT_TRUE(changes[1].reasons.empty());

    ASSERT_EQ(printed.size(), 2u);
    EXPECT_TRUE(printed[0].starts_with("[edgehover] HIDE t=")) << printed[0];
    EXPECT_NE(printed[0].find(" mouse=(720.0,400.0) hotZone=0 panelRect=0 delay=0.50 "
                              "reasons=[wrenfold_v2.PanelVisibilityReason.edgeAutoHide]"),
              std::string::npos)
        << printed[0];
    EXPECT_NE(printed[1].find("[edgehover] SHOW"), std::string::npos);
    EXPECT_NE(printed[1].find(" mouse=(300.0,2.0) hotZone=1 panelRect=0 delay=0.50 reasons=[]"),
              std::string::npos)
        << printed[1];
}

TEST_F(EdgeAutoHideTest, TheLastMoveOfABurstIsDeliveredLate) {
    movePointer({720, 30});
    run(1.0);
    // Away and back onto the strip within one 1/30 s pacing interval: the second move is not dropped, so the
    // idle hide the first started is cancelled.
    pointer.moveTo({720, 400});
    platform.scheduler.advance(0.005);
    pointer.moveTo({720, 30});
    run(1.0);
    EXPECT_TRUE(shown());
}

TEST_F(EdgeAutoHideTest, InhibitorsHoldTheTaskbarInView) {
    for (const auto inhibitor :
         {EdgeAutoHideInhibitor::dragging, EdgeAutoHideInhibitor::drawerOpen,
          EdgeAutoHideInhibitor::taskbarMenuOpen, EdgeAutoHideInhibitor::interactiveResize}) {
        movePointer({720, 400});
        run(0.3);
        ASSERT_FALSE(shown());
        // An inhibitor shows a hidden taskbar at once and keeps it while the pointer is away.
        unit->setAutoHideInhibitor(inhibitor, true);
        EXPECT_TRUE(shown());
        movePointer({720, 500});
        run(1.0);
        EXPECT_TRUE(shown());
        unit->setAutoHideInhibitor(inhibitor, false);
        run(0.25);
        EXPECT_FALSE(shown());
        movePointer({720, 1});
        run(0.6);
    }
}

TEST_F(EdgeAutoHideTest, NeverWakeAndAlwaysVisible) {
    settings.setEdgeAutoHideDelay(999);
    movePointer({720, 400});
    run(0.3);
    EXPECT_FALSE(shown());
    movePointer({720, 1});
    run(3.0);
    EXPECT_FALSE(shown());
    // Switching auto-hide off shows it, and moves never hide it again.
    settings.setEdgeAutoHideDelay(-1);
    run(0.1);
    EXPECT_TRUE(shown());
    movePointer({720, 400});
    run(1.0);
    EXPECT_TRUE(shown());
}

// Two displays side by side and the single unit that follows the pointer.
struct FollowMouseTest : testing::PanelsTest {
    std::unique_ptr<TaskbarScreenOrchestrator> orchestrator;

    void SetUp() override {
        desktop.addDisplay({.uuid = "RIGHT", .frame = platform::Rect(1440, 0, 1920, 1080)});
        orchestrator = makeOrchestrator();
        orchestrator->start();
        platform.settle();
    }
    PanelCoordinator& unit() { return *orchestrator->units().front().coordinator; }
};

TEST_F(FollowMouseTest, MovesToTheDisplayWhoseBottomEdgeThePointerRestsOn) {
    ASSERT_EQ(orchestrator->units().size(), 1u);
    EXPECT_TRUE(orchestrator->hasHoverMonitors());
    const auto left = unit().screen(*unit().dockPanel());
    // The right display's bottom edge in screen coordinates: its frame is flipped about the 900 pt primary.
    movePointer({2000, 900 - 1080 + 2});
    run(0.2);
    EXPECT_EQ(unit().screen(*unit().dockPanel()), left);
    // The switch survives leaving the hot zone while the pointer stays on that display.
    movePointer({2000, 300});
    run(0.2);
    const auto right = unit().screen(*unit().dockPanel());
    ASSERT_TRUE(right.has_value());
    EXPECT_EQ(right->uuid, "RIGHT");
    EXPECT_EQ(platform.log.count("switch toScreen=1 name=Display"), 1u);
    EXPECT_GE(unit().dockPanel()->frame().minX(), 1440);
}

TEST(DiagnosticVisibilityRecorder, KeepsTheLastFortyRealFlips) {
    DiagnosticVisibilityRecorder recorder(nullptr);
    const auto flip = [&](const std::string& unit, bool visible, double at) {
        recorder.record({platform::Date{at}, unit, "A", visible, {}, "not recorded"}, true, false);
    };
    // A unit seen for the first time compares with what it showed; no flip, no entry.
    flip("u1", true, 1);
    EXPECT_TRUE(recorder.history().changes.empty());
    for (int i = 0; i < 50; ++i)
        flip("u1", i % 2 == 1, 2 + i);
    EXPECT_EQ(recorder.history().changes.size(), 40u);
    EXPECT_EQ(recorder.history().changes.front().at, platform::Date{12});
    recorder.forget("u1");
    EXPECT_FALSE(recorder.history().visibilityByUnit.contains("u1"));
}

} // namespace
} // namespace wrenfold
