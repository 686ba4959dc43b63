#include "diagnostics/IssueLog.h"
#include "platform/sim/SimPointerState.h"
#include "windowlift/WindowLiftAvoidanceController.h"

#include "support/ForwardingWindowServer.h"
#include "support/SimDesktopTest.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::Rect;
using platform::SimDesktop;
namespace wla = WindowLiftAvoidance;

// A full-screen-sized window on the 1440 × 900 display, and where lifting puts its bottom: 2 points above the
// strip's top at 8 + 54 (Quartz frames).
const Rect kZoomed(0, 25, 1440, 875);
const Rect kLifted(0, 25, 1440, 811);

struct TestHost final : WindowLiftAvoidanceHost {
    std::vector<WindowLiftAvoidanceContext> contexts;
    std::vector<WindowLiftAvoidanceContext> windowLiftAvoidanceContexts() const override { return contexts; }
};

struct WindowLiftControllerTest : testing::SimDesktopTest {
    platform::SimPointerState pointer;
    IssueLog issueLog{platform.environment, platform.paths,  platform.clock,
                      platform.scheduler,   platform.queues, platform.log};
    std::shared_ptr<TestHost> host = std::make_shared<TestHost>();
    bool trusted = true;
    std::unique_ptr<WindowLiftAvoidanceController> lift;
    platform::Pid pid = launch("com.example.editor");
    // The window server the controller reads; the desktop's unless a test stands in its own.
    platform::WindowServer* windowServer = nullptr;

    WindowLiftAvoidanceController& started() { return started(platform.environment); }
    WindowLiftAvoidanceController& started(const platform::Environment& environment) {
        desktop.setTrusted(true);
        host->contexts = {
            WindowLiftAvoidanceHost::contextFor(Rect(0, 0, 1440, 900), Rect(0, 25, 1440, 875), 900, 54)};
        lift = std::make_unique<WindowLiftAvoidanceController>(
            WindowLiftAvoidanceController::Services{.clock = platform.clock,
                                                    .scheduler = platform.scheduler,
                                                    .queues = platform.queues,
                                                    .log = platform.log,
                                                    .environment = platform.environment,
                                                    .accessibility = ax,
                                                    .windowServer = windowServer ? *windowServer : server,
                                                    .workspace = workspace,
                                                    .displays = desktop.displays(),
                                                    .processes = desktop.processes(),
                                                    .pointer = &pointer,
                                                    .issueLog = &issueLog},
            host, [this] { return trusted; });
        lift->isEnabledBySetting = true;
        lift->start(environment);
        return *lift;
    }

    platform::WindowNumber openZoomed(SimDesktop::WindowSpec desc = {}) {
        desc.owner = pid;
        desc.title = "Notes";
        desc.frame = kZoomed;
        const auto window = desktop.openWindow(desc);
        desktop.activateApplication(pid);
        return window;
    }

    ~WindowLiftControllerTest() override {
        if (HasFailure())
            for (const auto& line : platform.log.lines("WindowLiftAvoidance"))
                std::printf("%s\n", line.c_str());
    }
    Rect frame(platform::WindowNumber window) const { return desktop.window(window)->frame; }
    std::string pidText() const { return "pid=" + std::to_string(pid); }
    std::vector<IssueLogEntry> liftIssues() {
        std::vector<IssueLogEntry> found;
        for (const auto& entry : issueLog.recentEntries()) {
            if (entry.kind == IssueKind::windowLiftStopped)
                found.push_back(entry);
        }
        return found;
    }
};

TEST_F(WindowLiftControllerTest, AZoomedWindowRestsAboveTheStripAndIsPutBackExactlyWhenLiftStops) {
    const auto window = openZoomed();
    auto& controller = started();
    run(2.0);

    EXPECT_TRUE(wla::framesMatch(frame(window), kLifted, 2));
    EXPECT_EQ(frame(window).minY(), 25); // the top edge stays where it was
    ASSERT_EQ(controller.states().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<wla::LiftedSession>(controller.states().begin()->second));
    EXPECT_EQ(controller.pollTimerInterval(), 0.2);
    EXPECT_TRUE(controller.hasTrackedProbe());

    controller.stop();
    EXPECT_TRUE(controller.hasRestoreTask());
    run(1.0);
    EXPECT_EQ(frame(window), kZoomed);
    EXPECT_FALSE(controller.hasRestoreTask());
    EXPECT_TRUE(controller.pendingRestorations().empty());
    EXPECT_TRUE(controller.states().empty());
    EXPECT_EQ(platform.log.count("error"), 0u);
}

TEST_F(WindowLiftControllerTest, AnApplicationIgnoringSizeWritesEndsTheSessionAsDidNotApply) {
    const auto window = openZoomed();
    desktop.addFault({.call = SimDesktop::AXCall::setAttributeValue,
                      .pid = pid,
                      .name = "AXSize",
                      .value = platform::AXValue()});
    auto& controller = started();
    run(8.0);

    ASSERT_EQ(controller.states().size(), 1u);
    const auto* abandoned = std::get_if<wla::AbandonedSession>(&controller.states().begin()->second);
    ASSERT_NE(abandoned, nullptr);
    EXPECT_EQ(abandoned->reason, wla::AbandonReason::writeFailed);
    // The first lift and two stand-off retries, each a second after the last was given up; then never again.
    EXPECT_EQ(platform.log.count("lift write failed " + pidText() + " wid=" + std::to_string(window) +
                                 " progress=1.000 reason=verificationMismatch(expected: (0.0, 25.0, 1440.0, "
                                 "811.0), actual: (0.0, 25.0, 1440.0, 875.0)) rollback=notRequested"),
              3u);
    EXPECT_EQ(platform.log.count("lift animation anomaly " + pidText()), 3u);
    EXPECT_EQ(abandoned->standoffRounds, 2);
    const auto issues = liftIssues();
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].count, 3);
    EXPECT_EQ(issues[0].bundleID, "com.example.editor");
    EXPECT_EQ(issues[0].detail.liftStopReason, IssueLiftStopReason::didNotApply);
    EXPECT_EQ(issues[0].detail.screenWidth, 1440);
    EXPECT_EQ(issues[0].detail.screenHeight, 900);
    EXPECT_EQ(issues[0].detail.screenScale, 1.0);
    EXPECT_EQ(issues[0].detail.builtInScreen, false);
}

TEST_F(WindowLiftControllerTest, TheStopReportDescribesOnlyTheVeryScreenTheSessionStartedOn) {
    // A 1512 × 982.5 built-in screen is reported in whole points; a strip whose screen no display has any
    // more is reported without screen measures rather than with a neighbour's.
    for (const bool screenStillThere : {true, false}) {
        SCOPED_TRACE(screenStillThere);
        const Rect screen(0, 0, 1512, 982.5);
        desktop.setDisplayFrame(display, screenStillThere ? screen : Rect(0, 0, 1440, 900),
                                Rect(0, 25, 1512, 957.5));
        const auto window = openZoomed();
        desktop.setFrame(window, Rect(0, 25, 1512, 957.5));
        const auto fault = desktop.addFault({.call = SimDesktop::AXCall::setAttributeValue,
                                             .pid = pid,
                                             .name = "AXSize",
                                             .value = platform::AXValue()});
        auto& controller = started();
        host->contexts = {WindowLiftAvoidanceHost::contextFor(screen, Rect(0, 25, 1512, 957.5), 982.5, 54)};
        run(2.0);
        ASSERT_FALSE(controller.states().empty());
        ASSERT_FALSE(liftIssues().empty());
        const auto detail = liftIssues().back().detail;
        EXPECT_EQ(detail.screenWidth, screenStillThere ? std::optional(1512) : std::nullopt);
        EXPECT_EQ(detail.screenHeight, screenStillThere ? std::optional(982) : std::nullopt);
        EXPECT_EQ(detail.screenScale.has_value(), screenStillThere);
        EXPECT_EQ(detail.builtInScreen.has_value(), screenStillThere);
        desktop.removeFault(fault);
        desktop.closeWindow(window);
        lift.reset();
    }
}

TEST_F(WindowLiftControllerTest, AWindowThatSnapsBackIsRelitOnceThenRecordedAsReverted) {
    const auto window = openZoomed({.snapsBackAfter = 0.1});
    auto& controller = started();
    run(8.0);

    // Each round: lifted, pushed back, relifted once, pushed back again within the second: given up. Two
    // stand-off rounds follow, a second apart, and then lift leaves the window alone.
    EXPECT_EQ(
        platform.log.count("lift relift begin " + pidText() + " wid=" + std::to_string(window) + " count=1"),
        3u);
    ASSERT_EQ(controller.states().size(), 1u);
    const auto* abandoned = std::get_if<wla::AbandonedSession>(&controller.states().begin()->second);
    ASSERT_NE(abandoned, nullptr);
    EXPECT_EQ(abandoned->reason, wla::AbandonReason::reliftLimitReached);
    EXPECT_EQ(platform.log.count("lift abandoned " + pidText() + " wid=" + std::to_string(window) +
                                 " reason=reliftLimitReached"),
              3u);
    const auto issues = liftIssues();
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].count, 3);
    EXPECT_EQ(issues[0].detail.liftStopReason, IssueLiftStopReason::reverted);
    // The application keeps its frame; lift stops fighting it.
    EXPECT_EQ(frame(window), kZoomed);
}

TEST_F(WindowLiftControllerTest, AZoomToggleByTheUserIsHonouredWithTheAnimatedRestore) {
    const Rect user(100, 100, 800, 600);
    SimDesktop::WindowSpec desc;
    const auto window = openZoomed(desc);
    desktop.setFrame(window, user);
    auto& controller = started();
    run(2.5); // the user's frame holds still long enough to be remembered
    ASSERT_TRUE(controller.userFrames().contains({pid, window}));
    EXPECT_EQ(controller.userFrames().at({pid, window}).confirmed, Rect(100, 200, 800, 600));

    desktop.setFrame(window, kZoomed); // the user zooms it: lift follows
    run(2.0);
    ASSERT_TRUE(wla::framesMatch(frame(window), kLifted, 2));

    // A double-click in the lifted window's title band, and the application zooms it back to its own frame.
    pointer.click({700, 860}, 2);
    run(0.1);
    desktop.setFrame(window, kZoomed);
    run(1.5);

    EXPECT_EQ(platform.log.count("lift user zoom toggle " + pidText() + " wid=" + std::to_string(window) +
                                 " restore=(100.0, 200.0, 800.0, 600.0)"),
              1u);
    EXPECT_TRUE(wla::framesMatch(frame(window), user, 2));
    EXPECT_TRUE(controller.states().empty());
    // The user's frame is not lifted: the window does not fill the screen.
    run(2.0);
    EXPECT_TRUE(wla::framesMatch(frame(window), user, 2));
}

// The user zooms the lifted window with a double-click in its title band, or the window manager zooms it
// without a click (its maximize button, a key binding, a pager), which stands for that double-click. A
// probe's tick may have sampled the gesture before the window came back, or not: the tick sampled and started
// its probe, and the gesture and the window's new frame land before the probe reads the frame.
struct ZoomGesture {
    bool clicked;
    bool sampledByTick;
};
struct WindowLiftTitleBarZoomTest : WindowLiftControllerTest, ::testing::WithParamInterface<ZoomGesture> {};

TEST_P(WindowLiftTitleBarZoomTest, TheUsersZoomOfALiftedWindowIsItsToggle) {
    const Rect user(100, 100, 800, 600);
    const auto window = openZoomed();
    desktop.setFrame(window, user);
    auto& controller = started();
    run(2.5);
    desktop.setFrame(window, kZoomed);
    run(2.0);
    ASSERT_TRUE(wla::framesMatch(frame(window), kLifted, 2));

    const auto zoom = [&] {
        if (GetParam().clicked)
            pointer.click({700, 860}, 2);
        else
            pointer.zoomTitleBar({720, 870});
    };
    if (GetParam().sampledByTick) {
        zoom();
        run(0.1);
        desktop.setFrame(window, kZoomed);
    } else {
        platform.scheduler.advance(0.05);
        zoom();
        desktop.setFrame(window, kZoomed);
    }
    run(1.5);
    EXPECT_EQ(platform.log.count("lift user zoom toggle " + pidText() + " wid=" + std::to_string(window)),
              1u);
    EXPECT_TRUE(wla::framesMatch(frame(window), user, 2));
    run(2.0);
    EXPECT_TRUE(wla::framesMatch(frame(window), user, 2));
    EXPECT_TRUE(controller.states().empty());
}

INSTANTIATE_TEST_SUITE_P(Gestures, WindowLiftTitleBarZoomTest,
                         ::testing::Values(ZoomGesture{false, true}, ZoomGesture{false, false},
                                           ZoomGesture{true, false}),
                         [](const auto& gesture) {
                             return std::string(gesture.param.clicked ? "DoubleClick" : "WindowManagerZoom") +
                                    (gesture.param.sampledByTick ? "SampledByATick" : "SeenFirstInTheFrame");
                         });

TEST_F(WindowLiftControllerTest, AStripThatGoesAwayPutsLiftedWindowsBack) {
    const auto window = openZoomed();
    auto& controller = started();
    run(2.0);
    ASSERT_TRUE(wla::framesMatch(frame(window), kLifted, 2));

    host->contexts.clear(); // edge auto-hide: no strip to protect
    run(2.0);
    EXPECT_EQ(frame(window), kZoomed);
    EXPECT_TRUE(controller.states().empty());
    EXPECT_EQ(controller.pollTimerInterval(), 1.0);
}

// A strip that grows takes its lifted windows with it: put back, then lifted above its new top.
TEST_F(WindowLiftControllerTest, ALiftedWindowFollowsTheStripsHeight) {
    const auto window = openZoomed();
    auto& controller = started();
    run(2.0);
    ASSERT_TRUE(wla::framesMatch(frame(window), kLifted, 2));

    host->contexts = {
        WindowLiftAvoidanceHost::contextFor(Rect(0, 0, 1440, 900), Rect(0, 25, 1440, 875), 900, 80)};
    run(3.0);
    EXPECT_TRUE(wla::framesMatch(frame(window), Rect(0, 25, 1440, 785), 2)) << wla::describe(frame(window));
    EXPECT_EQ(controller.states().size(), 1u);
}

// A lifted window taken into full screen, where the strip gives way, comes back to its lifted frame: it is
// put back then, lifted again above the strip that came back with it, and put back when lift stops. Whether
// lift sees the window fill the display before the strip goes or only after, it is still lift's.
struct WindowLiftFullScreenTest : WindowLiftControllerTest, ::testing::WithParamInterface<bool> {};

TEST_P(WindowLiftFullScreenTest, ALiftedWindowBackFromFullScreenIsLiftedAgainAndPutBackAtStop) {
    const bool seenFillingTheDisplay = GetParam();
    const auto window = openZoomed();
    auto& controller = started();
    run(2.0);
    ASSERT_TRUE(wla::framesMatch(frame(window), kLifted, 2));
    const auto contexts = host->contexts;

    desktop.setFullScreen(window, true);
    if (seenFillingTheDisplay) {
        run(0.2);
        EXPECT_TRUE(controller.states().empty()) << "taken for moved by someone else";
    }
    host->contexts.clear();
    run(1.0);
    desktop.setFullScreen(window, false);
    ASSERT_TRUE(wla::framesMatch(frame(window), kLifted, 2));
    host->contexts = contexts;
    run(3.0);
    EXPECT_TRUE(wla::framesMatch(frame(window), kLifted, 2)) << wla::describe(frame(window));
    ASSERT_EQ(controller.states().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<wla::LiftedSession>(controller.states().begin()->second));

    controller.stop();
    run(1.0);
    EXPECT_EQ(frame(window), kZoomed);
    EXPECT_TRUE(controller.pendingRestorations().empty());
}

INSTANTIATE_TEST_SUITE_P(Orders, WindowLiftFullScreenTest, ::testing::Bool());

TEST_F(WindowLiftControllerTest, FrozenLiftKeepsWindowsAndStopPutsThemBackAllTheSame) {
    const auto window = openZoomed();
    auto& controller = started();
    run(2.0);
    ASSERT_TRUE(wla::framesMatch(frame(window), kLifted, 2));

    controller.freeze("permissionUncertain");
    EXPECT_EQ(platform.log.count("lift frozen reason=permissionUncertain sessions=1 pending=0"), 1u);
    run(2.0);
    EXPECT_TRUE(wla::framesMatch(frame(window), kLifted, 2)); // windows stay where they are while frozen
    EXPECT_EQ(controller.pollTimerInterval(), std::nullopt);

    controller.unfreeze();
    run(1.0);
    EXPECT_TRUE(controller.isEnabled());
    controller.freeze("permissionUncertain");

    // Stopping while frozen (quitting, or the setting going off) puts the window back all the same.
    bool restored = false;
    controller.stop();
    controller.whenRestored([&] { restored = true; });
    run(1.0);
    EXPECT_TRUE(restored);
    EXPECT_EQ(frame(window), kZoomed);
    EXPECT_FALSE(controller.isPermissionFrozen());
}

TEST_F(WindowLiftControllerTest, UntrustedScanFreezesAndRestoreLiftedWindowsReportsWhenDone) {
    const auto window = openZoomed();
    auto& controller = started();
    run(2.0);
    trusted = false;
    run(1.0);
    EXPECT_TRUE(controller.isPermissionFrozen());
    EXPECT_EQ(platform.log.count("lift frozen reason=selfCheck"), 1u);

    trusted = true;
    bool done = false;
    controller.restoreLiftedWindows([&] { done = true; });
    run(1.0);
    EXPECT_TRUE(done);
    EXPECT_EQ(frame(window), kZoomed);
    EXPECT_FALSE(controller.isEnabled());
}

TEST_F(WindowLiftControllerTest, ARestoreThatFailsIsRetriedAndLeftPendingNotCountedDone) {
    const auto window = openZoomed();
    auto& controller = started();
    run(2.0);
    ASSERT_TRUE(wla::framesMatch(frame(window), kLifted, 2));

    const auto fault = desktop.addFault({.call = SimDesktop::AXCall::setAttributeValue,
                                         .pid = pid,
                                         .name = "AXSize",
                                         .error = platform::AXError::cannotComplete});
    controller.stop();
    run(1.0);
    EXPECT_EQ(platform.log.count("lift restore failed " + pidText()), 3u);
    EXPECT_EQ(platform.log.count("lift restore gave up " + pidText() + " wid=" + std::to_string(window) +
                                 " attempts=3"),
              1u);
    EXPECT_EQ(controller.pendingRestorations().size(), 1u);
    EXPECT_FALSE(controller.hasRestoreTask());

    // The next stop (a quit) tries again and succeeds.
    desktop.removeFault(fault);
    controller.stop();
    run(1.0);
    EXPECT_EQ(frame(window), kZoomed);
    EXPECT_TRUE(controller.pendingRestorations().empty());
}

TEST_F(WindowLiftControllerTest, EventPollsAreSpacedAndTheCadenceFollowsTheSessions) {
    auto& controller = started();
    run(0.1);
    EXPECT_EQ(controller.pollTimerInterval(), 1.0);

    // Two activations 50 ms apart while idle: one scan at once, one more 0.2 s after the first.
    const auto other = launch("com.example.browser");
    desktop.activateApplication(other);
    run(0.05);
    desktop.activateApplication(pid);
    run(0.05);
    EXPECT_EQ(controller.eventPollCount(), 1u);
    EXPECT_EQ(controller.trailingEventPollCount(), 0u);
    run(0.15);
    EXPECT_EQ(controller.trailingEventPollCount(), 1u);

    // A managed window makes the cadence 0.2 s; once its session is gone it drops back to 1.0 s and one
    // prompt poll follows.
    const auto window = openZoomed();
    run(2.0);
    ASSERT_EQ(controller.pollTimerInterval(), 0.2);
    const auto polls = controller.eventPollCount() + controller.trailingEventPollCount();
    desktop.closeWindow(window);
    run(0.6);
    EXPECT_TRUE(controller.states().empty());
    EXPECT_EQ(controller.pollTimerInterval(), 1.0);
    EXPECT_FALSE(controller.hasTrackedProbe());
    EXPECT_EQ(controller.eventPollCount() + controller.trailingEventPollCount(), polls + 1);
}

// At rest the once-a-second scan works from the lists it had: it lists no window until the window server says
// one changed, and then sees the change.
TEST_F(WindowLiftControllerTest, AScanAtRestListsNoWindowUntilOneChanges) {
    const auto window =
        desktop.openWindow({.owner = pid, .title = "Notes", .frame = Rect(100, 100, 400, 300)});
    desktop.activateApplication(pid);
    auto& controller = started();
    run(2.0);
    const auto listed = desktop.windowListCaptureCount();
    const auto polls = controller.periodicPollCount();
    run(5.0);
    EXPECT_GE(controller.periodicPollCount(), polls + 4);
    EXPECT_EQ(desktop.windowListCaptureCount(), listed);

    desktop.setFrame(window, kZoomed);
    run(2.0);
    EXPECT_GT(desktop.windowListCaptureCount(), listed);
    EXPECT_TRUE(wla::framesMatch(frame(window), kLifted, 2));
}

struct WindowLiftScanDispatchTest : WindowLiftControllerTest, ::testing::WithParamInterface<bool> {};

TEST_P(WindowLiftScanDispatchTest, AScanListsOnItsOwnTurnOnlyWhereTheWindowServerAnswersAtOnce) {
    const bool mayWait = GetParam();
    testing::ForwardingWindowServer waiting(server);
    if (mayWait)
        windowServer = &waiting;
    const auto window = openZoomed();
    auto& controller = started();
    const auto scanQueue = platform.queues.queue(std::string(platform::kSubsystem) + ".window-lift-scan");
    ASSERT_NE(scanQueue, nullptr);
    // The scan start made, and a periodic one, with time and the main thread's turns only.
    EXPECT_EQ(scanQueue->pendingCount(), mayWait ? 1u : 0u);
    platform.scheduler.advance(1.0);
    EXPECT_EQ(scanQueue->pendingCount(), mayWait ? 1u : 0u);
    // Either way the scans find the window and lift it.
    run(2.0);
    EXPECT_TRUE(wla::framesMatch(frame(window), kLifted, 2));
    EXPECT_EQ(controller.states().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(WindowServers, WindowLiftScanDispatchTest, ::testing::Bool(),
                         [](const auto& server) { return server.param ? "MayWait" : "AnswersFromMemory"; });

// A window's user frame memory, scan by scan: the same whether the scans work from the lists they kept while
// nothing changed or list afresh each time.
struct WindowLiftUserFrameTest : WindowLiftControllerTest, ::testing::WithParamInterface<bool> {};

TEST_P(WindowLiftUserFrameTest, AMemoryFollowsItsWindowAndIsConfirmedOnceItHeldStillHalfASecond) {
    testing::ForwardingWindowServer listsAfresh(server);
    if (GetParam())
        windowServer = &listsAfresh;
    const Rect a(100, 100, 400, 300);
    const Rect b(300, 200, 500, 400);
    const auto viewer = launch("com.example.viewer");
    const auto window = open(viewer, "Photo", a);
    platform::Environment traced;
    traced.set("VUZE_WINDOW_LIFT_TRACE", "1");
    auto& controller = started(traced);
    struct Step {
        const char* what;
        std::optional<Rect> moveTo;
        Rect candidate;
        std::optional<Rect> confirmed;
    };
    const auto expectMemory = [&](Rect candidate, std::optional<Rect> confirmed) {
        const auto memory = controller.userFrames().find({viewer, window});
        ASSERT_NE(memory, controller.userFrames().end());
        EXPECT_EQ(memory->second.candidate, wla::convert(candidate, 900));
        EXPECT_EQ(memory->second.confirmed,
                  confirmed ? std::optional(wla::convert(*confirmed, 900)) : std::nullopt);
    };
    run(0.1);
    expectMemory(a, std::nullopt); // the start's scan: a candidate
    // One scan a second; each step makes its move and runs to just after the next scan.
    const Step steps[] = {
        {"held still: confirmed at rest", {}, a, a},
        {"still at rest", {}, a, a},
        {"moved", b, b, a},
        {"held still", {}, b, b},
        {"moved within 2 points: the candidate stays", Rect(301, 201, 500, 400), b, b},
        {"moved again", Rect(600, 200, 500, 400), Rect(600, 200, 500, 400), b},
        {"back within 2 points of the user frame: snaps to it", Rect(299, 199, 500, 400), b, b},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.moveTo)
            desktop.setFrame(window, *step.moveTo);
        run(1.0);
        expectMemory(step.candidate, step.confirmed);
    }
    // Each change is traced once, however many scans saw it.
    EXPECT_EQ(platform.log.count("lift trace user frame candidate"), 4u);
    EXPECT_EQ(platform.log.count("lift trace user frame confirmed"), 2u);
    desktop.closeWindow(window);
    run(1.0);
    EXPECT_FALSE(controller.userFrames().contains({viewer, window}));
}

// While a window is lifted the scans come five times a second: a memory waits half a second, not two scans.
TEST_P(WindowLiftUserFrameTest, AtTheBusyCadenceAMemoryIsConfirmedHalfASecondAfterItsCandidate) {
    testing::ForwardingWindowServer listsAfresh(server);
    if (GetParam())
        windowServer = &listsAfresh;
    const auto lifted = openZoomed();
    const auto viewer = launch("com.example.viewer");
    const auto window = open(viewer, "Photo", Rect(100, 100, 400, 300));
    auto& controller = started();
    run(3.0);
    ASSERT_TRUE(wla::framesMatch(frame(lifted), kLifted, 2));
    ASSERT_EQ(controller.pollTimerInterval(), 0.2);

    const Rect b(300, 200, 500, 400);
    desktop.setFrame(window, b);
    run(0.25);
    const auto candidate = wla::convert(b, 900);
    ASSERT_EQ(controller.userFrames().at({viewer, window}).candidate, candidate);
    const double since = controller.userFrames().at({viewer, window}).candidateSince;
    run(since + 0.45 - platform.clock.uptime());
    EXPECT_NE(controller.userFrames().at({viewer, window}).confirmed, candidate);
    run(0.2);
    EXPECT_EQ(controller.userFrames().at({viewer, window}).confirmed, candidate);
}

INSTANTIATE_TEST_SUITE_P(WindowServers, WindowLiftUserFrameTest, ::testing::Bool(),
                         [](const auto& server) { return server.param ? "ListsAfresh" : "KeepsLists"; });

TEST_F(WindowLiftControllerTest, StartHonoursTheSwitches) {
    openZoomed();
    platform::Environment off;
    off.set("VUZE_WINDOW_LIFT", "0");
    auto& controller = started(off);
    EXPECT_FALSE(controller.isEnabled());
    EXPECT_EQ(platform.log.count("window lift disabled by VUZE_WINDOW_LIFT=0"), 1u);
    controller.stop(); // never started: no summary line
    EXPECT_EQ(platform.log.count("poll-summary"), 0u);

    platform::Environment traced;
    traced.set("VUZE_WINDOW_LIFT_TRACE", "1");
    traced.set("VUZE_WINDOW_LIFT_ANIM", "0");
    controller.start(traced);
    EXPECT_EQ(platform.log.count("window lift trace started animated=0 tiles=1"), 1u);
    EXPECT_FALSE(controller.usesAnimatedLift());
    run(2.0);
    EXPECT_GE(platform.log.count("lift trace transition"), 2u);
}

TEST_F(WindowLiftControllerTest, TerminatedApplicationsSessionsAreForgotten) {
    openZoomed();
    auto& controller = started();
    run(2.0);
    ASSERT_EQ(controller.states().size(), 1u);
    desktop.quitApplication(pid);
    run(0.5);
    EXPECT_TRUE(controller.states().empty());
    EXPECT_TRUE(controller.suppressedFrames().empty());
    EXPECT_EQ(controller.pollTimerInterval(), 1.0);
}

} // namespace
} // namespace wrenfold
