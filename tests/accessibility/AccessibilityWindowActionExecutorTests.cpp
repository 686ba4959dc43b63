#include "ExecutorTestDesktop.h"

#include <fstream>

using namespace wrenfold;
using namespace wrenfold::platform;
using wrenfold::testing::ExecutorTest;

namespace {

struct Executor : ExecutorTest {
    Pid notes = launch("com.example.notes");
    WindowNumber memo = open(notes, "Memo", Rect(300, 300, 500, 400));
    Pid mail = launch("com.example.mail");
    WindowNumber drafts = open(mail, "Drafts", Rect(40, 40, 600, 400));
    WindowNumber inbox = open(mail, "Inbox", Rect(100, 100, 800, 600));

    Executor() {
        desktop.activateApplication(notes);
        publish({memo, drafts, inbox});
    }

    // A window of mail that refuses "AXMinimized" writes, published with the others.
    WindowNumber openRefusingMinimizedWrites(std::string title) {
        SimDesktop::WindowSpec desc;
        desc.owner = mail;
        desc.title = std::move(title);
        desc.minimizedSettable = false;
        const WindowNumber number = desktop.openWindow(desc);
        publish({memo, drafts, inbox, number});
        return number;
    }
    std::size_t actions(Pid pid, std::string_view name = {}) {
        return desktop.messageCount(pid, AXCall::performAction, name);
    }
    void addFault(AXCall call, std::string name, std::optional<AXError> error,
                  std::optional<AXValue> value = {}, int times = -1) {
        SimDesktop::AXFault fault;
        fault.call = call;
        fault.name = std::move(name);
        fault.error = error;
        fault.value = std::move(value);
        fault.times = times;
        desktop.addFault(fault);
    }
};

// The private front-process calls as (pid, window, mode), in order.
using FrontRequest = std::tuple<Pid, WindowNumber, std::uint32_t>;
std::vector<FrontRequest> frontRequests(const SimDesktop& desktop) {
    std::vector<FrontRequest> requests;
    for (const auto& request : desktop.frontProcessRequests())
        requests.emplace_back(request.pid, request.window, request.mode);
    return requests;
}

TEST_F(Executor, RefusesARequestWithoutAKnownWindowAndSendsNothing) {
    EXPECT_FALSE(built().execute(PlatformActionRequest{ActionKind::activateWindow, std::nullopt}, windows,
                                 false, {}, switches));
    EXPECT_FALSE(run(ActionKind::closeWindow, WindowID("cgw-999")));
    const auto all = windows;
    windows.clear();
    EXPECT_FALSE(run(ActionKind::activateWindow, inbox));
    windows = all;
    EXPECT_EQ(desktop.messageCount(mail), 0u);
    EXPECT_TRUE(frontRequests(desktop).empty());
}

TEST_F(Executor, ActivatesABackgroundWindowThroughTheWindowServerFirst) {
    ASSERT_TRUE(run(ActionKind::activateWindow, drafts));
    EXPECT_TRUE(desktop.window(drafts)->focused);
    EXPECT_EQ(desktop.workspace().frontmostApplication()->pid, mail);
    // Once early, before the element search, then again once the element is known.
    const std::vector<FrontRequest> expected{{mail, drafts, 0x200}, {mail, drafts, 0x200}};
    EXPECT_EQ(frontRequests(desktop), expected);
    const auto records = desktop.postedEventRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.front().pid, mail);
    // The key-window record: all zero but for its marker bytes, the location 300000.0 twice, and the window.
    EventRecord expectedRecord{};
    expectedRecord[0x04] = 0xF8;
    expectedRecord[0x08] = 0x01;
    const std::uint8_t location[8] = {0x00, 0x00, 0x00, 0x00, 0x80, 0x4F, 0x12, 0x41};
    for (std::size_t i = 0; i < 8; ++i)
        expectedRecord[0x20 + i] = expectedRecord[0x28 + i] = location[i];
    expectedRecord[0x3A] = 0x10;
    expectedRecord[0x3C] = static_cast<std::uint8_t>(drafts);
    expectedRecord[0x3D] = static_cast<std::uint8_t>(drafts >> 8);
    EXPECT_EQ(records.front().record, expectedRecord);
}

TEST_F(Executor, WithoutTheFocusRouteActivationRaisesAndActivatesTheApplication) {
    platform.environment.set("VUZE_SKYLIGHT_FOCUS", "0");
    ASSERT_TRUE(run(ActionKind::activateWindow, drafts));
    EXPECT_TRUE(frontRequests(desktop).empty());
    EXPECT_TRUE(desktop.postedEventRecords().empty());
    EXPECT_EQ(logged("skylight-focus"), 0u);
    EXPECT_TRUE(desktop.window(drafts)->focused);
    EXPECT_EQ(desktop.workspace().frontmostApplication()->pid, mail);
}

TEST_F(Executor, MissingFocusFunctionsAreLoggedAndActivationStillWorks) {
    desktop.setFocusFunctionAvailable(FocusFunction::postEventRecordTo, false);
    ASSERT_TRUE(run(ActionKind::activateWindow, drafts));
    EXPECT_GE(logged("skylight-focus unavailable pid=" + std::to_string(mail)), 1u);
    EXPECT_TRUE(frontRequests(desktop).empty());
    EXPECT_TRUE(desktop.window(drafts)->focused);
}

TEST_F(Executor, UnminimizesAWindowWhoseSiblingsAreAllMinimized) {
    desktop.setMinimized(inbox, true);
    desktop.setMinimized(drafts, true);
    publish({memo, drafts, inbox});
    ASSERT_TRUE(run(ActionKind::activateWindow, drafts));
    EXPECT_FALSE(desktop.window(drafts)->minimized);
    EXPECT_TRUE(desktop.window(inbox)->minimized);
    EXPECT_EQ(frontRequests(desktop), std::vector<FrontRequest>(3, FrontRequest{mail, drafts, 0x200}))
        << "the process comes forward before the window is restored, then the focus route twice";
    EXPECT_EQ(reads(mail, "AXMinimized"), 0u) << "a minimized record is restored without asking";
}

TEST_F(Executor, UnminimizesAWindowTheRecordStillShowsOpen) {
    desktop.setMinimized(drafts, true); // the published record is older than the minimize
    ASSERT_TRUE(run(ActionKind::activateWindow, drafts));
    EXPECT_FALSE(desktop.window(drafts)->minimized);
    EXPECT_TRUE(desktop.window(drafts)->focused);
}

TEST_F(Executor, JustMinimizedWindowIsGivenTimeToComeBackOnScreen) {
    desktop.setMinimized(drafts, true);
    publish({memo, drafts, inbox});
    desktop.failWindowListCaptures(-1); // it never shows as on screen
    const double before = platform.clock.uptime();
    EXPECT_TRUE(run(ActionKind::activateWindow, drafts, true));
    EXPECT_GE(platform.clock.uptime() - before, 0.9);
    EXPECT_LT(platform.clock.uptime() - before, 1.0);
    EXPECT_FALSE(desktop.window(drafts)->minimized);
}

TEST_F(Executor, FinderActivationIsVerifiedByItsFocus) {
    const Pid finder = launch("com.apple.finder");
    const WindowNumber documents = open(finder, "Documents", Rect(200, 200, 700, 450));
    open(finder, "Downloads", Rect(260, 260, 700, 450));
    publish({memo, drafts, inbox, documents});
    EXPECT_TRUE(run(ActionKind::activateWindow, documents));

    desktop.activateApplication(notes);
    failRead("AXFocusedWindow", AXError::noValue, -1, ax.createApplication(finder));
    const double before = platform.clock.uptime();
    EXPECT_FALSE(run(ActionKind::activateWindow, documents)) << "focus never arrives";
    EXPECT_NEAR(platform.clock.uptime() - before, 0.6, 0.11);
}

TEST_F(Executor, ActivationWithoutAnElementOpensTheApplicationUnlessTheWindowWasMinimized) {
    const WindowID gone = WindowID::forWindowNumber(4040);
    WindowRecord ghost = record(drafts);
    ghost.id = gone;
    ghost.windowNumber = 4040;
    ghost.title = "Closed long ago";
    windows.insert_or_assign(gone, ghost);
    EXPECT_TRUE(run(ActionKind::activateWindow, gone)) << "falls back to the application";
    EXPECT_EQ(desktop.workspace().frontmostApplication()->pid, mail);
    desktop.activateApplication(notes);
    EXPECT_FALSE(run(ActionKind::activateWindow, gone, true)) << "just minimized: nothing to bring back";
    EXPECT_EQ(desktop.workspace().frontmostApplication()->pid, notes);
}

TEST_F(Executor, MinimizeTakesOneWriteWhenTheWindowComplies) {
    switches.chipProbeEnabled = true;
    desktop.activateApplication(mail);
    publish({memo, drafts, inbox});
    ASSERT_TRUE(run(ActionKind::minimizeWindow, inbox));
    EXPECT_TRUE(desktop.window(inbox)->minimized);
    EXPECT_EQ(desktop.messageCount(mail, AXCall::setAttributeValue, "AXMinimized"), 1u);
    EXPECT_EQ(actions(mail, "AXPress"), 0u);
    EXPECT_EQ(
        logged(
            "minimize-ax-probe app=mail bundleID=com.example.mail activationPolicy=regular role=AXWindow "
            "subrole=AXStandardWindow hasMinimizeButton=true currentMinimized=false minimizedSettable=true"),
        1u);
    EXPECT_EQ(
        logged("minimize-exec-result windowID=cgw-" + std::to_string(inbox) +
               " success=true preSwitched=true mechanism=set-minimized-attribute verifiedMinimized=true"),
        1u);
}

TEST_F(Executor, MinimizePressesTheButtonWhenTheAttributeIsRefused) {
    const WindowNumber palette = openRefusingMinimizedWrites("Palette");
    ASSERT_TRUE(run(ActionKind::minimizeWindow, palette));
    EXPECT_TRUE(desktop.window(palette)->minimized);
    EXPECT_EQ(actions(mail, "AXPress"), 1u);
    EXPECT_EQ(logged("minimize-"), 0u) << "without the probe switch no minimize lines";
}

TEST_F(Executor, MinimizeRetriesEightTimes120MillisecondsApartThenGivesUp) {
    switches.chipProbeEnabled = true;
    const WindowNumber stubborn = openRefusingMinimizedWrites("Stubborn");
    addFault(AXCall::performAction, "AXPress", AXError::failure);
    desktop.clearMessages();

    EXPECT_FALSE(run(ActionKind::minimizeWindow, stubborn));
    std::vector<double> presses;
    for (const auto& message : desktop.axMessages()) {
        if (message.call == AXCall::performAction && message.name == "AXPress")
            presses.push_back(message.at);
    }
    ASSERT_EQ(presses.size(), 9u);
    for (std::size_t i = 1; i < presses.size(); ++i)
        EXPECT_NEAR(presses[i] - presses[i - 1], 0.12, 1e-9);
    EXPECT_EQ(logged("minimize-retry attempt="), 8u);
    EXPECT_EQ(logged("minimize-retry attempt=8 windowID=cgw-" + std::to_string(stubborn) +
                     " success=false mechanism=press-minimize-button-failed verifiedMinimized=false"),
              1u);
    EXPECT_EQ(logged("success=false preSwitched=false mechanism=press-minimize-button-failed"), 1u);
}

// A window manager that minimizes late: the user's next action on the window, sent meanwhile, is not undone
// by a further try, and the minimize it took over from shows no failure.
TEST_F(Executor, MinimizeStopsTryingOnceALaterActionOnTheWindowWasSent) {
    switches.chipProbeEnabled = true;
    const WindowNumber stubborn = openRefusingMinimizedWrites("Stubborn");
    addFault(AXCall::performAction, "AXPress", AXError::failure);
    desktop.clearMessages();
    int asked = 0;
    const auto sentLater = [&] { return ++asked > 2; };

    EXPECT_TRUE(built().execute(
        PlatformActionRequest{ActionKind::minimizeWindow, WindowID::forWindowNumber(stubborn)}, windows,
        false, {}, switches, sentLater));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(actions(mail, "AXPress"), 3u) << "the first press and two retries, none after the later action";
    EXPECT_EQ(logged("minimize-retry attempt="), 2u);
    EXPECT_EQ(logged("minimize-exec-result"), 0u);
}

TEST_F(Executor, MinimizeSucceedsOnALaterRetry) {
    const WindowNumber slow = openRefusingMinimizedWrites("Slow");
    addFault(AXCall::performAction, "AXPress", AXError::cannotComplete, {}, 3);
    EXPECT_TRUE(run(ActionKind::minimizeWindow, slow));
    EXPECT_EQ(actions(mail, "AXPress"), 4u);
}

TEST_F(Executor, MinimizeCountsAWindowThatReadsMinimizedAsDoneWhateverThePressAnswered) {
    const WindowNumber quirky = openRefusingMinimizedWrites("Quirky");
    addFault(AXCall::performAction, "AXPress", AXError::failure);
    answerRead("AXMinimized", AXValue(true), desktop.windowElement(quirky));
    EXPECT_TRUE(run(ActionKind::minimizeWindow, quirky));
    EXPECT_EQ(actions(mail, "AXPress"), 1u) << "no retries for a window that is minimized";
}

TEST_F(Executor, MinimizeWithoutAnElementHidesTheApplicationOnlyWhenAskedTo) {
    WindowRecord ghost = record(drafts);
    ghost.id = WindowID::forWindowNumber(4040);
    ghost.windowNumber = 4040;
    ghost.title = "Gone";
    windows.insert_or_assign(ghost.id, ghost);
    EXPECT_FALSE(run(ActionKind::minimizeWindow, ghost.id));
    EXPECT_FALSE(desktop.workspace().runningApplication(mail)->isHidden);
    switches.minimizeAppFallbackEnabled = true;
    EXPECT_TRUE(run(ActionKind::minimizeWindow, ghost.id));
    EXPECT_TRUE(desktop.workspace().runningApplication(mail)->isHidden);
}

TEST_F(Executor, CloseRetriesABusyButtonForSixHundredMillisecondsThenGivesUp) {
    failRead("AXCloseButton", AXError::cannotComplete);
    const double before = platform.clock.uptime();
    EXPECT_FALSE(run(ActionKind::closeWindow, drafts));
    // Twelve 50 ms pauses make the 0.6 s; rounding may allow one read more.
    const double elapsed = platform.clock.uptime() - before;
    EXPECT_GE(elapsed, 0.6 - 1e-9);
    EXPECT_LE(elapsed, 0.65 + 1e-9);
    const std::size_t tries = reads(mail, "AXCloseButton");
    EXPECT_NEAR(static_cast<double>(tries), 12, 1);
    EXPECT_EQ(logged("close gave up pid=" + std::to_string(mail) + " attempts=" + std::to_string(tries)), 1u);
    EXPECT_TRUE(desktop.window(drafts).has_value());
}

TEST_F(Executor, ClosePressesTheCloseButton) {
    ASSERT_TRUE(run(ActionKind::closeWindow, drafts));
    EXPECT_FALSE(desktop.window(drafts).has_value());
    EXPECT_EQ(logged("close-press pid=" + std::to_string(mail) + " error=0 attempt=1"), 1u);

    SimDesktop::WindowSpec desc;
    desc.owner = mail;
    desc.title = "Sheet";
    desc.hasCloseButton = false;
    const WindowNumber sheet = desktop.openWindow(desc);
    publish({memo, inbox, sheet});
    desktop.clearMessages();
    EXPECT_FALSE(run(ActionKind::closeWindow, sheet));
    EXPECT_EQ(reads(mail, "AXCloseButton"), 1u) << "no button: no retries";
    EXPECT_EQ(logged("close-button-read failed pid=" + std::to_string(mail)), 1u);
}

TEST_F(Executor, HidesUnhidesAndQuitsTheApplication) {
    EXPECT_TRUE(run(ActionKind::hideApp, inbox));
    EXPECT_TRUE(desktop.workspace().runningApplication(mail)->isHidden);
    EXPECT_EQ(desktop.messageCount(mail), 0u) << "no element is involved";

    // Activating a window of the hidden application shows it again.
    publish({memo, drafts, inbox});
    EXPECT_TRUE(run(ActionKind::activateWindow, inbox));
    EXPECT_FALSE(desktop.workspace().runningApplication(mail)->isHidden);

    EXPECT_TRUE(run(ActionKind::quitApp, inbox));
    EXPECT_FALSE(desktop.workspace().runningApplication(mail).has_value());
    EXPECT_FALSE(run(ActionKind::quitApp, inbox)) << "the process has gone";
    EXPECT_FALSE(run(ActionKind::hideApp, inbox));
}

TEST_F(Executor, HiddenFinderIsUnhiddenAndItsWindowRefoundByTitle) {
    const Pid finder = launch("com.apple.finder");
    const WindowNumber documents = open(finder, "Documents", Rect(200, 200, 700, 450));
    desktop.setApplicationHidden(finder, true);
    publish({memo, drafts, inbox, documents});
    cache.store(desktop.windowElement(documents), finder, documents);
    desktop.clearMessages();
    EXPECT_TRUE(run(ActionKind::closeWindow, documents)) << "even a close shows the Finder first";
    EXPECT_FALSE(desktop.workspace().runningApplication(finder)->isHidden);
    EXPECT_FALSE(desktop.window(documents).has_value());
    EXPECT_EQ(desktop.messageCount(finder, AXCall::windowNumber), 1u)
        << "only the window list's read: neither the cache nor the number search";
    EXPECT_EQ(reads(finder, "AXWindows"), 1u);
}

// "New Window" launches the application again, as its launcher would; no key is typed for it. An application
// the desktop cannot launch (no bundle) gets nothing.
TEST_F(Executor, NewWindowLaunchesTheApplicationAgainAndTypesNothing) {
    const std::filesystem::path bundle = *desktop.workspace().runningApplication(mail)->bundleURL;
    desktop.installApplication(
        {.bundleURL = bundle,
         .application = {.bundleIdentifier = "com.example.mail", .localizedName = "mail"}});
    publish({memo, drafts, inbox});
    EXPECT_TRUE(run(ActionKind::newWindow, drafts));
    platform.settle();
    EXPECT_EQ(desktop.workspace().runningApplications("com.example.mail").size(), 2u)
        << "a new instance beside the running one";
    EXPECT_TRUE(desktop.postedKeyboardEvents().empty());

    const Pid plain = desktop.launchApplication({.bundleIdentifier = "com.example.plain"});
    const WindowNumber note = open(plain, "Note");
    publish({memo, drafts, inbox, note});
    EXPECT_FALSE(run(ActionKind::newWindow, note)) << "no bundle to launch";
    desktop.quitApplication(mail);
    EXPECT_FALSE(run(ActionKind::newWindow, drafts)) << "not running";
    EXPECT_TRUE(desktop.postedKeyboardEvents().empty());
}

TEST_F(Executor, ApplicationLevelChips) {
    const auto chip = [&](Pid pid, std::string bundle) {
        WindowRecord record;
        record.id = WindowID::fallback(bundle);
        record.pid = pid;
        record.bundleIdentifier = bundle;
        record.title = bundle;
        windows.insert_or_assign(record.id, record);
        return record.id;
    };
    const WindowID mailChip = chip(mail, "com.example.mail");
    EXPECT_TRUE(run(ActionKind::activateWindow, mailChip));
    EXPECT_EQ(desktop.workspace().frontmostApplication()->pid, mail);
    EXPECT_EQ(actions(mail, "AXRaise"), 1u) << "the first window that is not minimized is raised";
    EXPECT_FALSE(run(ActionKind::closeWindow, mailChip));
    EXPECT_TRUE(run(ActionKind::minimizeWindow, mailChip));
    EXPECT_TRUE(desktop.workspace().runningApplication(mail)->isHidden);

    // All windows minimized: the workspace reopens the application.
    desktop.setMinimized(memo, true);
    const WindowID notesChip = chip(notes, "com.example.notes");
    desktop.activateApplication(mail);
    EXPECT_TRUE(run(ActionKind::activateWindow, notesChip));
    platform.settle();
    EXPECT_EQ(desktop.workspace().frontmostApplication()->pid, notes);

    const Pid finder = launch("com.apple.finder");
    const WindowID finderChip = chip(finder, "com.apple.finder");
    EXPECT_TRUE(run(ActionKind::activateWindow, finderChip));
    EXPECT_EQ(finderWindowsOpened, 1) << "Finder opens its window the way Finder would";
    // Its New Window launches it again like any application's, never a folder opened as a tab in a window
    // it has.
    EXPECT_TRUE(run(ActionKind::newWindow, finderChip));
    EXPECT_EQ(finderWindowsOpened, 1);
    EXPECT_TRUE(run(ActionKind::quitApp, notesChip));
    EXPECT_FALSE(desktop.workspace().runningApplication(notes).has_value());
}

TEST_F(Executor, MinimizeHandsFocusToTheWindowBehindInAnotherApplication) {
    desktop.activateApplication(mail);
    desktop.setMinimized(drafts, true);
    publish({memo, drafts, inbox});
    desktop.clearMessages();
    ASSERT_TRUE(run(ActionKind::minimizeWindow, inbox));
    EXPECT_EQ(successors, std::vector<WindowID>{WindowID::forWindowNumber(memo)});
    EXPECT_EQ(logged("postactivate-target candidate=notes pid=" + std::to_string(notes) +
                     " wid=" + std::to_string(memo) + " windowID=cgw-" + std::to_string(memo)),
              1u);
    EXPECT_EQ(frontRequests(desktop).front(), (FrontRequest{notes, memo, 0x400}));
    EXPECT_EQ(logged("switch-frontmost-handoff pid=" + std::to_string(notes) +
                     " route=skylight targetStillFrontmost=false axError=0 waitMs=0"),
              1u);
    EXPECT_EQ(desktop.postedEventRecords().back().pid, notes) << "the key window follows after the minimize";
    EXPECT_EQ(desktop.workspace().frontmostApplication()->pid, notes);
    EXPECT_TRUE(desktop.window(inbox)->minimized);
}

TEST_F(Executor, HandOffToASiblingSwitchesNoApplication) {
    desktop.activateApplication(mail);
    desktop.raiseWindow(drafts);
    desktop.raiseWindow(inbox);
    publish({memo, drafts, inbox});
    ASSERT_TRUE(run(ActionKind::closeWindow, inbox));
    EXPECT_EQ(successors, std::vector<WindowID>{WindowID::forWindowNumber(drafts)});
    EXPECT_EQ(logged("postactivate-target sibling-takes-over pid=" + std::to_string(mail) + " windowID=cgw-" +
                     std::to_string(drafts)),
              1u);
    EXPECT_TRUE(frontRequests(desktop).empty());
}

TEST_F(Executor, HandOffOnlyFromTheFocusedWindowOfTheActiveApplication) {
    ASSERT_TRUE(run(ActionKind::minimizeWindow, inbox)) << "mail is in the background";
    EXPECT_TRUE(successors.empty());
    EXPECT_EQ(logged("postactivate-target"), 0u);

    desktop.setMinimized(inbox, false);
    desktop.activateApplication(mail);
    publish({memo, drafts, inbox});
    ASSERT_TRUE(run(ActionKind::closeWindow, drafts)) << "drafts is not mail's focused window";
    EXPECT_TRUE(successors.empty());
    EXPECT_EQ(logged("postactivate-target focused-gate failed pid=" + std::to_string(mail) + " readError=0"),
              1u);
}

TEST_F(Executor, FrontmostHandOffThroughAccessibilityWhenTheWindowServerRouteIsOff) {
    platform.environment.set("VUZE_SKYLIGHT_FOCUS", "0");
    desktop.activateApplication(mail);
    publish({memo, drafts, inbox});
    desktop.setMinimized(drafts, true);
    publish({memo, drafts, inbox});
    ASSERT_TRUE(run(ActionKind::closeWindow, inbox));
    EXPECT_EQ(logged("route=ax-frontmost targetStillFrontmost=false"), 1u);
    EXPECT_EQ(desktop.workspace().frontmostApplication()->pid, notes);

    addFault(AXCall::setAttributeValue, "AXFrontmost", AXError::cannotComplete);
    desktop.activateApplication(mail);
    publish({memo, drafts});
    desktop.setMinimized(drafts, false);
    publish({memo, drafts});
    ASSERT_TRUE(run(ActionKind::closeWindow, drafts));
    EXPECT_EQ(logged("switch-frontmost-handoff unavailable pid=" + std::to_string(notes)), 1u);
}

TEST_F(Executor, ElementSourcesAndClickLatencyStages) {
    platform.environment.set("VUZE_CLICK_TRACE", "1");
    built();
    const auto traced = [&](ActionKind kind, WindowNumber number) {
        const WindowID id = WindowID::forWindowNumber(number);
        trace->begin(id.rawValue, std::string(rawValue(kind)), "inactive", std::nullopt);
        const bool done = run(kind, number);
        trace->finish(id.rawValue, done);
        return done;
    };
    cache.store(desktop.windowElement(drafts), mail, drafts);
    cache.store(desktop.windowElement(memo), mail, inbox); // stale: another window's element
    ASSERT_TRUE(traced(ActionKind::activateWindow, drafts));
    ASSERT_TRUE(traced(ActionKind::activateWindow, inbox));
    EXPECT_EQ(cache.element(mail, inbox), std::nullopt) << "the stale entry is dropped";
    switches.axElementCacheEnabled = false;
    switches.fastWindowHandleEnabled = false;
    desktop.activateApplication(notes);
    publish({memo, drafts, inbox});
    ASSERT_TRUE(traced(ActionKind::activateWindow, drafts));
    platform.settle();

    std::ifstream file(platform.paths.logs() / kBundleIdentifier / "click-latency.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"handleDetail\":\"cached\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"earlyFocusMs\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"handleDetail\":\"fast\""), std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].find("\"earlyFocusMs\""), std::string::npos) << "mail is active by now";
    EXPECT_NE(lines[2].find("\"handleDetail\":\"fallback\""), std::string::npos) << lines[2];
}

} // namespace
