#include "app/AppDelegate.h"
#include "feedback/DiagnosticEnvironment.h"
#include "feedback/FeedbackAssembly.h"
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

    // A second editor window full screen on a Space to the right of the desktop, back on the desktop.
    platform::WindowNumber fullScreenSpaceToTheRight() {
        const auto video = open(editor, "Video");
        desktop.setFullScreen(video, true);
        run(0.5);
        desktop.switchToSpace(desktop.spaces(display).front());
        desktop.activateApplication(editor);
        run(1.0);
        return video;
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
    for (int step = 0; step < 50 && !stripVisible(); ++step)
        run(0.01);
    ASSERT_TRUE(stripVisible());
    // It fades in from transparent over 0.32 s.
    EXPECT_LT(unit().dockPanel()->alpha(), 0.3);
    run(0.1);
    EXPECT_GT(unit().dockPanel()->alpha(), 0);
    EXPECT_LT(unit().dockPanel()->alpha(), 1);
    run(0.4);
    EXPECT_EQ(unit().dockPanel()->alpha(), 1);
    EXPECT_EQ(unit().diagnosticFullscreenSource(), "space-hold-final-ax");
    const auto report = delegate->feedback().diagnosticUnits().front();
    EXPECT_EQ(report.fullscreenSource, "space-hold-final-ax");
    EXPECT_EQ(report.fullscreenVerdict, false);
    EXPECT_EQ(logLines("vuze-panel", "[fullscreen] active=0 source=space-hold-final-ax reasons=none"), 1u);
}

// The hold's final check overtaken by the periodic recheck, both still on the probes' queue (a loaded
// machine): the recheck's answer is set aside while the hold lasts, so the final check is asked again and the
// strip comes back rather than staying away for good.
TEST_F(FullscreenDelegateTest, AHoldsFinalCheckOvertakenByTheRecheckIsAskedAgain) {
    desktop.setFullScreen(window, true);
    run(0.5);
    ASSERT_FALSE(stripVisible());

    desktop.setFullScreen(window, false);
    // Timers only, the queues left alone: the hold's final check and a recheck wait on the queue together.
    platform.scheduler.advance(5.5);
    // A later recheck alone would be set aside as well.
    run(6.0);
    EXPECT_TRUE(stripVisible());
    EXPECT_EQ(logLines("vuze-panel", "[fullscreen] active=0 source=space-hold-final-ax reasons=none"), 1u);
}

// Back from full screen the panels come one a turn (each one's cut and map is long work for the main loop),
// and a hide for full screen that comes before the last one keeps them all away.
TEST_F(FullscreenDelegateTest, ThePanelsComeBackOneATurnAndAHideMidwayKeepsThemAllAway) {
    std::vector<TaskbarPanel*> panels{unit().glassBackgroundPanel(), unit().dockPanel(),
                                      unit().capsulePanel()};
    const auto shown = [&] {
        std::vector<bool> ordered;
        for (const auto* panel : panels)
            ordered.push_back(panel->isOrderedIn());
        return ordered;
    };
    desktop.setFullScreen(window, true);
    run(0.5);
    ASSERT_EQ(shown(), (std::vector<bool>{false, false, false}));

    desktop.setFullScreen(window, false);
    // One turn at a time: the queues' work, then the next piece of main-thread work.
    const auto turnsUntilShown = [&](const TaskbarPanel* panel) {
        for (int turn = 0; turn < 100000 && !panel->isOrderedIn(); ++turn) {
            platform.queues.drainAll();
            if (!platform.scheduler.runNext())
                return false;
        }
        return panel->isOrderedIn();
    };
    ASSERT_TRUE(turnsUntilShown(panels[0]));
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    ASSERT_TRUE(turnsUntilShown(panels[1]));
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));

    // Control+Command+F hides the panels at once, ahead of the system: the return's last step is dropped.
    eventTaps.send(key(3, 0x140000));
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    run(0.5);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    // The prediction times out and they come back, all of them, faded in.
    run(1.5);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(unit().dockPanel()->alpha(), 1);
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
    const auto video = fullScreenSpaceToTheRight();
    ASSERT_TRUE(stripVisible());

    eventTaps.send(key(124, 0x40000));
    ASSERT_TRUE(unit().fullscreenSpaceIntentGeneration().has_value());
    EXPECT_EQ(logLines("FullscreenIntent", "space-pending generation="), 1u);
    EXPECT_EQ(unit().diagnosticFullscreenSource(), "space-intent-right");
    run(0.07);
    const double alpha = unit().dockPanel()->alpha();
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, 1) << "the strip fades out over 0.15 s";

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

TEST_F(FullscreenDelegateTest, AScreenFillingWindowIsWatchedAndItsClosingBringsTheStripBack) {
    const auto presenter = launch("com.example.slides");
    platform::SimDesktop::WindowSpec desc;
    desc.owner = presenter;
    desc.title = "Presentation";
    desc.frame = platform::Rect(0, 0, 1440, 900);
    const auto slides = desktop.openWindow(desc);
    desktop.activateApplication(presenter);
    run(0.3);
    EXPECT_FALSE(stripVisible());
    EXPECT_EQ(unit().overlayWindowWatchID(), slides);

    desktop.closeWindow(slides);
    run(0.5);
    EXPECT_EQ(unit().overlayWindowWatchID(), std::nullopt);
    EXPECT_EQ(unit().diagnosticFullscreenSource(), "overlay-gone-ax");
    EXPECT_TRUE(stripVisible());
}

TEST_F(FullscreenDelegateTest, ThePanelsLiveInTheOverlaySpace) {
    for (const TaskbarPanel* panel : unit().taskbarPanels()) {
        const auto spaces = desktop.windowSpaces(panel->windowNumber());
        ASSERT_EQ(spaces.size(), 1u);
        EXPECT_EQ(spaces.front(), desktop.windowSpaces(unit().dockPanel()->windowNumber()).front());
        EXPECT_NE(spaces.front(), *desktop.currentSpace(display)) << "a private Space, not the desktop";
    }
    EXPECT_EQ(logLines("vuze-panel", "[overlay-space] pin failed"), 0u);
}

// Without the overlay Space the panels rely on joining every Space, and are put back when they fall out.
struct SpaceMembershipTest : FullscreenDelegateTest {
    void SetUp() override {
        platform.environment.set("VUZE_OVERLAY_SPACE", "0");
        FullscreenDelegateTest::SetUp();
    }
};

TEST_F(SpaceMembershipTest, APanelMissingFromASpaceIsPutBackOnIt) {
    const auto first = *desktop.currentSpace(display);
    const auto second = desktop.addSpace(display);
    const auto glass = unit().taskbarPanels().front()->windowNumber();
    desktop.setWindowSpaces(glass, {first});

    desktop.switchToSpace(second);
    run(0.05);
    EXPECT_TRUE(unit().spaceMembershipRepairInFlight());
    run(0.5);
    EXPECT_FALSE(unit().spaceMembershipRepairInFlight());
    const auto spaces = desktop.windowSpaces(glass);
    EXPECT_TRUE(spaces.empty()) << "back on every Space";
    EXPECT_EQ(logLines("vuze-panel", "[space-membership] repaired attempts=1"), 1u);
    EXPECT_EQ(unit().taskbarPanels().front()->collectionBehavior(),
              PanelSpaceMembership::kPanelCollectionBehavior);
}

TEST_F(SpaceMembershipTest, APanelThatStaysMissingIsGivenUpOnAfterThreeTriesAndANewCycleMayStart) {
    const auto second = desktop.addSpace(display);
    // Held in a Space of no display, which joining every Space does not undo.
    const auto elsewhere = desktop.displays().spaceCreate(1, 0);
    const auto glass = unit().taskbarPanels().front()->windowNumber();
    desktop.setWindowSpaces(glass, {elsewhere});

    desktop.switchToSpace(second);
    run(1.0);
    EXPECT_EQ(logLines("vuze-panel", "[space-membership] give up after 3 attempts"), 1u);
    EXPECT_FALSE(unit().spaceMembershipRepairInFlight());
    desktop.switchToSpace(desktop.spaces(display).front());
    run(1.0);
    EXPECT_EQ(logLines("vuze-panel", "[space-membership] give up after 3 attempts"), 2u);
}

// A panel can only miss an ordinary Space when there are two: with one (full-screen Spaces aside) a Space
// change reads no panel's Spaces, which on X costs a round trip to the server each.
TEST_F(SpaceMembershipTest, ThePanelsSpacesAreReadOnlyWhenThereAreTwoOrdinarySpacesToMiss) {
    const auto video = open(editor, "Video");
    desktop.setFullScreen(video, true);
    run(0.5);
    const auto panelReads = [&] {
        std::size_t reads = 0;
        for (const TaskbarPanel* panel : unit().taskbarPanels())
            reads += desktop.windowSpacesReadCount(panel->windowNumber());
        return reads;
    };
    const auto before = panelReads();
    desktop.switchToSpace(desktop.spaces(display).front());
    run(0.5);
    EXPECT_EQ(panelReads(), before) << "one ordinary Space and a full-screen one";

    const auto second = desktop.addSpace(display);
    desktop.switchToSpace(second);
    run(0.5);
    EXPECT_GT(panelReads(), before) << "two ordinary Spaces";
    EXPECT_EQ(logLines("vuze-panel", "[space-membership]"), 0u) << "no panel was missing from either";
}

TEST_F(FullscreenDelegateTest, AThreeFingerSwipeIntoAFullScreenSpaceHidesTheStripAhead) {
    fullScreenSpaceToTheRight();
    ASSERT_TRUE(stripVisible());

    // Natural scrolling: three fingers moving left switch to the Space on the right.
    const auto swipe = [&](double x) {
        InputEvent event;
        event.type = InputEventType::gesture;
        event.touches.assign(3, platform::TouchSample{platform::TouchSample::Phase::moved, x, 0.5});
        eventTaps.send(event);
        run(0.02);
    };
    swipe(0.6);
    swipe(0.58);
    EXPECT_FALSE(unit().fullscreenSpaceIntentGeneration().has_value()) << "not past the threshold yet";
    swipe(0.5);
    ASSERT_TRUE(unit().fullscreenSpaceIntentGeneration().has_value());
    EXPECT_EQ(logLines("FullscreenIntent", "space-swipe direction=right"), 1u);
    swipe(0.4);
    EXPECT_EQ(logLines("FullscreenIntent", "space-swipe direction=right"), 1u) << "one swipe per burst";

    run(0.2);
    EXPECT_FALSE(stripVisible()) << "faded out and ordered out ahead of the switch";
    // The switch never comes: the intent ends 2 s after it began and the strip returns.
    run(2.0);
    EXPECT_EQ(logLines("FullscreenIntent", "space-cancelled reason=timeout"), 1u);
    EXPECT_TRUE(stripVisible());
    run(0.4); // its fade back in
    for (const TaskbarPanel* panel : unit().taskbarPanels())
        EXPECT_EQ(panel->alpha(), 1);
}

TEST_F(FullscreenDelegateTest, ASpaceIntentOvertakenByAPredictionIsStillForgotten) {
    fullScreenSpaceToTheRight();
    eventTaps.send(key(124, 0x40000));
    const auto spaceIntent = unit().fullscreenSpaceIntentGeneration();
    ASSERT_TRUE(spaceIntent.has_value());

    // A full-screen prediction takes the visibility mark over; the intent's own time-out must still end it.
    desktop.raiseWindow(window);
    run(0.5);
    eventTaps.send(key(3, 0x140000));
    run(2.0);
    EXPECT_FALSE(unit().fullscreenSpaceIntentGeneration().has_value());
    run(1.0);
    EXPECT_TRUE(stripVisible());
    eventTaps.send(key(124, 0x40000));
    EXPECT_TRUE(unit().fullscreenSpaceIntentGeneration().has_value()) << "a new intent can open";
}

TEST_F(FullscreenDelegateTest, ATapTheSystemKeepsDisablingIsReenabledThreeTimesAMinuteThenLeftOff) {
    for (int i = 0; i < 4; ++i)
        eventTaps.disableInputTaps(platform::TapDisableReason::timeout);
    EXPECT_EQ(logLines("FullscreenIntent", "event-tap-reenabled type=4294967294"), 3u);
    EXPECT_EQ(logLines("FullscreenIntent", "event-tap-fused type=4294967294"), 1u);
}

TEST_F(FullscreenDelegateTest, TheFocusedWindowSnapshotFollowsMovesAndActivations) {
    const auto* monitor = delegate->panelCoordinator()->fullscreenIntentMonitor();
    ASSERT_NE(monitor, nullptr);
    const auto first = monitor->atomicState().currentSnapshot();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->pid, editor);
    EXPECT_EQ(first->focusedWindowID, window);
    EXPECT_EQ(first->panelScreenCGFrames, std::vector{platform::Rect(0, 0, 1440, 900)});
    EXPECT_FALSE(first->isFullscreen);
    EXPECT_TRUE(first->buttonEnabled);

    // A move invalidates the snapshot at once and a fresh read replaces it under a newer generation.
    desktop.setFrame(window, platform::Rect(200, 150, 800, 600));
    run(0.2);
    const auto moved = monitor->atomicState().currentSnapshot();
    ASSERT_TRUE(moved.has_value());
    EXPECT_GT(moved->generation, first->generation);
    EXPECT_EQ(moved->windowFrame, platform::Rect(200, 150, 800, 600));

    // Another application in front: its window is read instead.
    const auto other = launch("com.example.browser");
    const auto page = open(other, "Start Page");
    desktop.activateApplication(other);
    run(0.2);
    const auto switched = monitor->atomicState().currentSnapshot();
    ASSERT_TRUE(switched.has_value());
    EXPECT_EQ(switched->pid, other);
    EXPECT_EQ(switched->focusedWindowID, page);
    EXPECT_EQ(unit().lastActiveApplicationPID(), other);
}

TEST_F(FullscreenDelegateTest, AWindowMovedManyTimesASecondIsReadAFewTimesASecondAndEndsAsItIs) {
    const auto* monitor = delegate->panelCoordinator()->fullscreenIntentMonitor();
    ASSERT_NE(monitor, nullptr);
    const auto reads = [&] {
        return desktop.messageCount(editor, platform::SimDesktop::AXCall::copyAttributeValue,
                                    platform::ax::kFullScreenButton);
    };
    const auto before = reads();
    // A hundred moves in a second, as a window flipping in and out of full screen makes.
    for (int move = 0; move < 100; ++move) {
        desktop.setFrame(window, platform::Rect(100 + move, 150, 800, 600));
        run(0.01);
    }
    run(0.3);
    EXPECT_LE(reads() - before, 13u) << "about one read in each tenth of a second";
    const auto last = monitor->atomicState().currentSnapshot();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->windowFrame, platform::Rect(199, 150, 800, 600));
}

} // namespace
} // namespace wrenfold
