#include "app/AppDelegate.h"
#include "fullscreen/FullscreenIntentMonitor.h"
#include "panels/PanelCoordinator.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "stores/AppSettingsStore.h"
#include "support/DelegateDesktopTest.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

// Two displays, "A" at the origin and "B" to its right, with a taskbar on each and an editor on A.
struct FullscreenRoutingTest : testing::DelegateDesktopTest {
    platform::DisplayID second =
        desktop.addDisplay({.uuid = "B", .frame = platform::Rect(1440, 0, 1440, 900)});
    platform::Pid editor = 0;
    platform::WindowNumber window = 0;

    void SetUp() override {
        editor = launch("com.example.editor");
        window = open(editor, "Notes");
        desktop.activateApplication(editor);
        startDelegate();
        delegate->settingsStore().setTaskbarScreenPlacement(TaskbarScreenPlacement::allScreens());
        run(0.5);
        ASSERT_EQ(delegate->panelCoordinator()->units().size(), 2u);
    }
    PanelCoordinator& unitOn(std::string_view uuid) {
        for (const auto& unit : delegate->panelCoordinator()->units())
            if (unit.coordinator->screen(*unit.coordinator->dockPanel())->uuid == uuid)
                return *unit.coordinator;
        throw std::runtime_error("no unit");
    }
    std::string uuidA() { return desktop.displays().displays().front().uuid; }
};

TEST_F(FullscreenRoutingTest, OnlyTheDisplayWithTheFullScreenWindowHidesItsStrip) {
    desktop.setFullScreen(window, true);
    run(0.5);
    EXPECT_FALSE(unitOn(uuidA()).dockPanel()->isVisible());
    EXPECT_TRUE(unitOn("B").dockPanel()->isVisible());
    desktop.setFullScreen(window, false);
    run(0.5);
    EXPECT_TRUE(unitOn(uuidA()).dockPanel()->isVisible());
}

TEST_F(FullscreenRoutingTest, APredictionReachesEveryUnitAndOnlyTheOneOfItsDisplayActs) {
    const auto* monitor = delegate->panelCoordinator()->fullscreenIntentMonitor();
    ASSERT_NE(monitor, nullptr);
    const auto snapshot = monitor->atomicState().currentSnapshot();
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(snapshot->panelScreenCGFrames.size(), 2u);
    platform::InputEvent key;
    key.keyCode = 3;
    key.flags = 0x140000;
    eventTaps.send(key);
    EXPECT_TRUE(unitOn(uuidA()).fullscreenIntentTransaction().has_value());
    EXPECT_FALSE(unitOn("B").fullscreenIntentTransaction().has_value());

    // Another application comes to the front: the prediction no longer holds.
    const auto other = launch("com.example.browser");
    open(other, "Start Page");
    desktop.activateApplication(other);
    run(0.1);
    EXPECT_FALSE(unitOn(uuidA()).fullscreenIntentTransaction().has_value());
    // The monitor's context change and the unit's own activation handler both see it; the first ends it.
    const auto lines = platform.log.lines("FullscreenIntent");
    EXPECT_EQ(std::ranges::count_if(
                  lines, [](const std::string& line) { return line.starts_with("cancelled reason="); }),
              1);
}

TEST_F(FullscreenRoutingTest, ASpaceSwitchGoesToTheUnitOfItsDisplayOnly) {
    // B has a full-screen Space to the right of its desktop; A has none.
    const auto tv = open(editor, "TV", platform::Rect(1600, 100, 800, 600));
    desktop.setFullScreen(tv, true);
    run(0.5);
    desktop.switchToSpace(desktop.spaces(second).front());
    desktop.activateApplication(editor);
    run(1.0);
    ASSERT_TRUE(unitOn("B").dockPanel()->isVisible());

    platform::InputEvent key;
    key.keyCode = 124;
    key.flags = 0x40000;
    eventTaps.send(key);
    EXPECT_TRUE(unitOn("B").fullscreenSpaceIntentGeneration().has_value());
    EXPECT_FALSE(unitOn(uuidA()).fullscreenSpaceIntentGeneration().has_value());
}

} // namespace
} // namespace wrenfold
