#include "panels/PanelsTestDesktop.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using Mode = TaskbarScreenPlacement::Mode;

// Two displays: the primary one of the fixture ("A" is made up by the desktop) and "B" to its right.
struct OrchestratorTest : testing::PanelsTest {
    std::unique_ptr<TaskbarScreenOrchestrator> orchestrator;
    std::string primaryUUID = desktop.displays().displays().front().uuid;
    platform::DisplayID second =
        desktop.addDisplay({.uuid = "B", .frame = platform::Rect(1440, 0, 1440, 900)});

    TaskbarScreenOrchestrator& started() {
        orchestrator = makeOrchestrator();
        orchestrator->start();
        platform.settle();
        return *orchestrator;
    }
    std::vector<std::optional<std::string>> keys() const {
        std::vector<std::optional<std::string>> list;
        for (const auto& unit : orchestrator->units())
            list.push_back(unit.key);
        return list;
    }
    void place(TaskbarScreenPlacement placement) {
        settings.setTaskbarScreenPlacement(placement);
        run(0.1);
    }
};

TEST_F(OrchestratorTest, KeepsOneUnitPerDisplayOrOneThatFollowsThePointer) {
    settings.setTaskbarScreenPlacement(TaskbarScreenPlacement::followMouse());
    started();
    EXPECT_EQ(keys(), (std::vector<std::optional<std::string>>{std::nullopt}));
    EXPECT_EQ(platform.log.count("units rebuilt reason=start count=1"), 1u);
    PanelCoordinator* single = orchestrator->units()[0].coordinator.get();
    EXPECT_FALSE(single->unitPlacement().isFixed());

    place(TaskbarScreenPlacement::allScreens());
    EXPECT_EQ(keys(), (std::vector<std::optional<std::string>>{primaryUUID, "B"}));
    EXPECT_EQ(platform.log.count("units rebuilt reason=placement count=2"), 1u);
    PanelCoordinator* onB = orchestrator->units()[1].coordinator.get();
    EXPECT_EQ(onB->screen(*onB->dockPanel())->uuid, "B");
    EXPECT_GE(onB->dockPanel()->frame().minX(), 1440);

    // The two multi-display placements build the same units: nothing is rebuilt or logged.
    place(TaskbarScreenPlacement::allScreensPerDisplay());
    EXPECT_EQ(orchestrator->units()[1].coordinator.get(), onB);
    EXPECT_EQ(platform.log.count("units rebuilt"), 2u);

    // Unplugging B tears down its unit only; the surviving unit keeps its state.
    PanelCoordinator* onA = orchestrator->units()[0].coordinator.get();
    onA->setAutoHideInhibitor(EdgeAutoHideInhibitor::drawerOpen, true);
    desktop.removeDisplay(second);
    run(0.1);
    EXPECT_EQ(keys(), (std::vector<std::optional<std::string>>{primaryUUID}));
    EXPECT_EQ(orchestrator->units()[0].coordinator.get(), onA);
    EXPECT_TRUE(onA->visibilityState().autoHideInhibitors.contains(EdgeAutoHideInhibitor::drawerOpen));
    EXPECT_EQ(platform.log.count("units rebuilt reason=screens count=1"), 1u);
}

TEST_F(OrchestratorTest, SeedsThePerDisplayPlacementOnTheFirstMultiDisplayTopology) {
    settings.markPerDisplaySeedPendingIfPristine(InstallLineage::pristine);
    ASSERT_TRUE(settings.isPerDisplaySeedPending());
    started();
    EXPECT_EQ(settings.taskbarScreenPlacement().mode, Mode::allScreensPerDisplay);
    EXPECT_EQ(orchestrator->units().size(), 2u);
    EXPECT_EQ(platform.log.count("seeded allScreensPerDisplay for first multi-display topology"), 1u);
    EXPECT_EQ(platform.log.count("units rebuilt"), 1u);
    EXPECT_FALSE(settings.isPerDisplaySeedPending());
}

TEST_F(OrchestratorTest, RetriesTheSeedWhileADisplayIsNotYetIdentified) {
    settings.markPerDisplaySeedPendingIfPristine(InstallLineage::pristine);
    // The capture identifies the second display only from 1 s on, as a slow display reports its UUID.
    const double identifiedAt = platform.clock.uptime() + 1.0;
    services = nullptr;
    orchestrator = std::make_unique<TaskbarScreenOrchestrator>(panelServices(), [this, identifiedAt] {
        auto snapshot = capture();
        if (platform.clock.uptime() < identifiedAt)
            snapshot.identifiedDisplayUUIDs.pop_back();
        return snapshot;
    });
    orchestrator->start();
    run(0.6);
    EXPECT_EQ(orchestrator->units().size(), 1u);
    run(1.6);
    EXPECT_EQ(settings.taskbarScreenPlacement().mode, Mode::allScreensPerDisplay);
    EXPECT_EQ(platform.log.count("units rebuilt reason=seed-retry count=2"), 1u);
}

TEST_F(OrchestratorTest, AnOpeningAccessoryClosesTheOnesOfOtherDisplaysAndHeightResizeSpansAllUnits) {
    settings.setTaskbarScreenPlacement(TaskbarScreenPlacement::allScreens());
    started();
    PanelCoordinator& a = *orchestrator->units()[0].coordinator;
    PanelCoordinator& b = *orchestrator->units()[1].coordinator;

    a.beginInteractiveHeightResize({100, 30});
    EXPECT_TRUE(a.interactiveHeightResizeActive());
    EXPECT_TRUE(b.interactiveHeightResizeActive());
    a.updateInteractiveHeightResize({100, 40});
    EXPECT_EQ(settings.vuzePanelHeight().points, 64);
    EXPECT_EQ(b.dockPanel()->frame().height(), 104);
    a.endInteractiveHeightResize();
    EXPECT_FALSE(b.interactiveHeightResizeActive());

    // The settings window's preview: every unit in resize mode, the one under the pointer kept awake.
    pointer.warpTo({2000, 400});
    orchestrator->setSettingsHeightSessionActive(true);
    EXPECT_TRUE(a.interactiveHeightResizeActive());
    EXPECT_TRUE(b.visibilityState().autoHideInhibitors.contains(EdgeAutoHideInhibitor::interactiveResize));
    EXPECT_FALSE(a.visibilityState().autoHideInhibitors.contains(EdgeAutoHideInhibitor::interactiveResize));
    settings.setVuzePanelHeight(VuzePanelHeight{70});
    orchestrator->settingsHeightPreviewChanged();
    EXPECT_EQ(a.dockPanel()->frame().height(), 110);
    orchestrator->setSettingsHeightSessionActive(false);
    EXPECT_FALSE(b.interactiveHeightResizeActive());
    EXPECT_TRUE(b.visibilityState().autoHideInhibitors.empty());
}

TEST_F(OrchestratorTest, MenusHoldEveryUnitVisibleAndSuspendThePointerMonitors) {
    settings.setTaskbarScreenPlacement(TaskbarScreenPlacement::allScreens());
    settings.setEdgeAutoHideDelay(0.5);
    started();
    EXPECT_TRUE(orchestrator->hasHoverMonitors());
    const auto inhibited = [this] {
        return std::ranges::all_of(orchestrator->units(), [](const auto& unit) {
            return unit.coordinator->visibilityState().autoHideInhibitors.contains(
                EdgeAutoHideInhibitor::taskbarMenuOpen);
        });
    };
    orchestrator->menuTrackingDidBegin();
    orchestrator->menuTrackingDidBegin();
    EXPECT_TRUE(inhibited());
    EXPECT_FALSE(orchestrator->hasHoverMonitors());
    orchestrator->menuTrackingDidEnd();
    EXPECT_TRUE(inhibited());
    orchestrator->menuTrackingDidEnd();
    EXPECT_FALSE(inhibited());
    EXPECT_TRUE(orchestrator->hasHoverMonitors());
    // An end without a begin leaves the depth at 0.
    orchestrator->menuTrackingDidEnd();
    EXPECT_EQ(orchestrator->menuTrackingDepth(), 0);

    orchestrator->setTaskbarMenuOpen(true);
    EXPECT_TRUE(inhibited());
    orchestrator->setTaskbarMenuOpen(false);
    EXPECT_FALSE(inhibited());

    // Any menu of the process counts while it is open.
    QMenu menu;
    menu.addAction(QStringLiteral("Quit"));
    menu.popup(QPoint(100, 100));
    EXPECT_TRUE(inhibited());
    EXPECT_EQ(orchestrator->menuTrackingDepth(), 1);
    menu.hide();
    EXPECT_FALSE(inhibited());
}

TEST_F(OrchestratorTest, MonitorsOnlyWhileSomethingNeedsThePointer) {
    desktop.removeDisplay(second);
    settings.setTaskbarScreenPlacement(TaskbarScreenPlacement::followMouse());
    started();
    EXPECT_FALSE(orchestrator->hasHoverMonitors());
    EXPECT_EQ(pointer.monitorCount(platform::PointerMonitorScope::global), 0u);
    settings.setEdgeAutoHideDelay(0.3);
    EXPECT_TRUE(orchestrator->hasHoverMonitors());
    EXPECT_EQ(pointer.monitorCount(platform::PointerMonitorScope::global), 1u);
}

TEST_F(OrchestratorTest, StopIsFinal) {
    started();
    orchestrator->stop();
    EXPECT_TRUE(orchestrator->units().empty());
    EXPECT_EQ(pointer.monitorCount(platform::PointerMonitorScope::global), 0u);
    orchestrator->stop();
    orchestrator->start();
    desktop.removeDisplay(second);
    place(TaskbarScreenPlacement::allScreens());
    EXPECT_TRUE(orchestrator->units().empty());
}

} // namespace
} // namespace wrenfold
