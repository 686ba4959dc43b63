#include "app/AppDelegate.h"
#include "fullscreen/FullscreenIntentMonitor.h"
#include "panels/PanelCoordinator.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "stores/AppSettingsStore.h"
#include "support/DelegateDesktopTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wrenfold {
namespace {

using platform::InputEvent;
using platform::InputEventType;

InputEvent key(std::uint16_t code, std::uint64_t flags, bool repeat = false) {
    InputEvent event;
    event.type = InputEventType::keyDown;
    event.keyCode = code;
    event.flags = flags;
    event.isAutorepeat = repeat;
    return event;
}

InputEvent click(platform::Point location) {
    InputEvent event;
    event.type = InputEventType::leftMouseDown;
    event.location = location;
    return event;
}

// The real application delegate on a desktop with one editor window in front.
struct FullscreenDelegateTest : testing::DelegateDesktopTest {
    platform::Pid editor = 0;
    platform::WindowNumber window = 0;

    PanelCoordinator& unit() { return *delegate->panelCoordinator()->units().front().coordinator; }
    bool stripVisible() { return unit().dockPanel()->isVisible(); }
    std::size_t logLines(std::string_view category, std::string_view text) const {
        const auto lines = platform.log.lines(category);
        return static_cast<std::size_t>(std::ranges::count_if(
            lines, [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    void SetUp() override {
        editor = launch("com.example.editor");
        window = open(editor, "Notes");
        desktop.activateApplication(editor);
        startDelegate();
        ASSERT_EQ(delegate->panelCoordinator()->units().size(), 1u);
    }

    // The full-screen button of the editor's window, in window-server coordinates.
    platform::Rect greenButton() {
        const auto button = desktop.buttonElement(window, platform::SimDesktop::Button::fullScreen);
        const auto position = ax.copyAttributeValue(button, platform::ax::kPosition);
        const auto size = ax.copyAttributeValue(button, platform::ax::kSize);
        const auto* p = position->getIf<platform::Point>();
        const auto* s = size->getIf<platform::Size>();
        return platform::Rect(p->x, p->y, s->width, s->height);
    }
};

TEST_F(FullscreenDelegateTest, AWindowGoingFullScreenHidesTheStripUntilItLeaves) {
    EXPECT_TRUE(stripVisible());

    // Entering full screen switches to the window's new Space: the window-server check sees it fill the
    // display.
    desktop.setFullScreen(window, true);
    run(0.5);
    EXPECT_FALSE(stripVisible());
    EXPECT_TRUE(unit().visibilityState().hideReasons.contains(PanelVisibilityReason::fullscreen));
    EXPECT_GE(logLines("vuze-panel", "[fullscreen] active=1 source=space-cg reasons=fullscreen"), 1u);

    // Leaving: the Space change opens a 0.12 s hold; its final probe finds an ordinary window.
    desktop.setFullScreen(window, false);
    run(0.05);
    EXPECT_FALSE(stripVisible()) << "the hold keeps the strip away until its final check";
    run(0.5);
    EXPECT_TRUE(stripVisible());
    EXPECT_EQ(unit().diagnosticFullscreenSource(), "space-hold-final-ax");
    EXPECT_EQ(logLines("vuze-panel", "[fullscreen] active=0 source=space-hold-final-ax reasons=none"), 1u);
}

TEST_F(FullscreenDelegateTest, TheShortcutHidesTheStripAheadOfTheSystemAndATimeOutBringsItBack) {
    const auto* monitor = delegate->panelCoordinator()->fullscreenIntentMonitor();
    ASSERT_NE(monitor, nullptr);
    ASSERT_TRUE(monitor->atomicState().currentSnapshot().has_value()) << "the focused window was read";

    // Control+Command+F: recognised on the tap thread and handed to the main thread while the key waits.
    eventTaps.send(key(3, 0x140000));
    EXPECT_FALSE(stripVisible());
    ASSERT_TRUE(unit().fullscreenIntentTransaction().has_value());
    EXPECT_EQ(unit().diagnosticFullscreenSource(), "keyboardShortcut-prediction");
    EXPECT_EQ(logLines("FullscreenIntent", "pending source=keyboardShortcut"), 1u);

    // Held-down repeats add nothing.
    eventTaps.send(key(3, 0x140000, true));
    EXPECT_EQ(logLines("FullscreenIntent", "pending source="), 1u);

    // No full-screen window appears: the prediction is withdrawn 1.2 s later.
    run(1.1);
    EXPECT_FALSE(stripVisible());
    run(0.2);
    EXPECT_TRUE(stripVisible());
    EXPECT_EQ(unit().diagnosticFullscreenSource(), "intent-cancel-timeout");
    EXPECT_EQ(logLines("FullscreenIntent", "cancelled reason=timeout"), 1u);
}

TEST_F(FullscreenDelegateTest, AGreenButtonClickIsConfirmedByTheWindowGoingFullScreen) {
    const auto button = greenButton();
    eventTaps.send(click(button.origin));
    ASSERT_TRUE(unit().fullscreenIntentTransaction().has_value());
    desktop.setFullScreen(window, true);
    run(0.5);
    EXPECT_FALSE(unit().fullscreenIntentTransaction().has_value());
    EXPECT_TRUE(unit().visibilityState().hideReasons.contains(PanelVisibilityReason::fullscreen));
    EXPECT_EQ(logLines("FullscreenIntent", "confirmed source="), 1u);
    run(2);
    EXPECT_FALSE(stripVisible()) << "a confirmed prediction does not time out";
}

TEST_F(FullscreenDelegateTest, ABusyMainThreadLetsTheClickGoAndTheRequestIsNeverDelivered) {
    eventTaps.mainThreadStalled = true;
    eventTaps.send(click(greenButton().origin));
    eventTaps.mainThreadStalled = false;
    EXPECT_EQ(logLines("FullscreenIntent",
                       "handoff-timeout source=greenButton pid=" + std::to_string(editor) + " cancelled=1"),
              1u);
    EXPECT_FALSE(unit().fullscreenIntentTransaction().has_value());
    EXPECT_TRUE(stripVisible());
}

TEST_F(FullscreenDelegateTest, ControlArrowIntoAFullScreenSpaceFadesTheStripOutAndTheSpaceConfirmsIt) {
    // A second window full screen on a Space to the right of the desktop, then back to the desktop.
    const auto video = open(editor, "Video");
    desktop.setFullScreen(video, true);
    run(0.5);
    desktop.switchToSpace(desktop.spaces(display).front());
    desktop.activateApplication(editor);
    run(1.0);
    ASSERT_TRUE(stripVisible());

    eventTaps.send(key(124, 0x40000));
    ASSERT_TRUE(unit().fullscreenSpaceIntentGeneration().has_value());
    EXPECT_EQ(logLines("FullscreenIntent", "space-pending generation="), 1u);
    EXPECT_EQ(unit().diagnosticFullscreenSource(), "space-intent-right");

    // The switch happens: the Space's full-screen window confirms the intent.
    desktop.switchToSpace(desktop.spaces(display)[1]);
    desktop.raiseWindow(video);
    run(0.5);
    EXPECT_FALSE(unit().fullscreenSpaceIntentGeneration().has_value());
    EXPECT_EQ(logLines("FullscreenIntent", "space-confirmed source=space-cg"), 1u);
    EXPECT_FALSE(stripVisible()) << unit().diagnosticFullscreenSource();
}

TEST_F(FullscreenDelegateTest, TheSettingTurnedOffStopsTheTapAndCancelsAnOpenPrediction) {
    eventTaps.send(key(3, 0x140000));
    ASSERT_TRUE(unit().fullscreenIntentTransaction().has_value());
    ASSERT_EQ(eventTaps.liveInputTaps(), 1u);
    delegate->settingsStore().setFullscreenIntentEnabled(false);
    run(0.1);
    EXPECT_EQ(eventTaps.liveInputTaps(), 0u) << "the tap thread was stopped and joined";
    EXPECT_EQ(logLines("FullscreenIntent", "cancelled reason=disabled"), 1u);
    EXPECT_TRUE(stripVisible());
}

} // namespace
} // namespace wrenfold
