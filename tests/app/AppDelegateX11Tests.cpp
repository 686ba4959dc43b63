#include "app/AppDelegate.h"
#include "chips/ClosureMenuItem.h"
#include "fullscreen/FullscreenIntentMonitor.h"
#include "fullscreen/SpaceLayouts.h"
#include "panels/PanelCoordinator.h"
#include "panels/StripHost.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Environment.h"
#include "platform/Paths.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostProcesses.h"
#include "platform/host/QtScheduler.h"
#include "platform/host/SemaphoreCompletions.h"
#include "platform/host/ThreadDispatchQueues.h"
#include "platform/host/gio/GioDesktopApplications.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/SimAppActivation.h"
#include "platform/sim/SimAppIcons.h"
#include "platform/sim/SimFileOpener.h"
#include "platform/sim/SimPointer.h"
#include "platform/sim/SimRecentDocuments.h"
#include "platform/sim/SimScreens.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11EventTaps.h"
#include "platform/x11/X11PointerState.h"
#include "platform/x11/X11Seed.h"
#include "runtime/AppRuntime.h"
#include "stores/AppSettingsStore.h"
#include "stores/GlobalHotKeyMonitor.h"
#include "stores/KeptAppStore.h"
#include "stores/RunningApplicationStore.h"
#include "strip/StripAssembly.h"
#include "strip/VuzeStripView.h"
#include "support/TempDir.h"
#include "support/XServerTest.h"
#include "windowlift/WindowLiftAssembly.h"
#include "windowlift/WindowLiftAvoidanceController.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopeGuard>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace wrenfold::testing {
namespace {

// What a launch starts inherits this process's display, as it does in a session; the display before comes
// back when the returned guard goes.
auto launchesOnTheTestDisplay(const std::string& testDisplay) {
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", QByteArray::fromStdString(testDisplay));
    return qScopeGuard([display] { display.isNull() ? qunsetenv("DISPLAY") : qputenv("DISPLAY", display); });
}

// The real application delegate over the X11 desktop of a private X server with openbox, on real time; the
// strip is an offscreen view over its runtime, and the client's windows are read back from the X server.
class AppDelegateX11Test : public XServerTest {
protected:
    void SetUp() override {
        XServerTest::SetUp();
        if (!server)
            return;
        connect(nullptr);
    }
    // Entries installed in the test's data folder; the desktop reads them until it is gone, so the fixture
    // keeps them past the test's body.
    void connectWithEntriesIn(const std::filesystem::path& dataFolder) {
        installed = std::make_unique<platform::GioDesktopApplications>(std::vector{dataFolder});
        connect(installed.get());
    }
    void connect(platform::DesktopApplications* applications) {
        desktop.reset();
        auto connected = platform::X11Desktop::connect(server->display().c_str(),
                                                       {scheduler, processes, log, applications, &processes});
        ASSERT_TRUE(connected) << connected.error();
        desktop = std::move(*connected);
        client = std::make_unique<X11TestClient>(server->display());
    }
    void TearDown() override {
        strip.reset();
        if (delegate)
            delegate->willTerminate();
        delegate.reset();
        pointerState.reset();
        const pid_t clientPid = client ? client->pid() : -1;
        client.reset();
        if (desktop) {
            // What a desktop entry started is not the test client's: it goes the way a user would end it.
            for (const auto& application : desktop->workspace().runningApplications())
                if (application.pid != clientPid)
                    desktop->workspace().forceTerminate(application);
            waitUntil([&] { return desktop->workspace().runningApplications().empty(); });
        }
        screens.reset();
        appIcons.reset();
        desktop.reset();
        installed.reset();
    }

    static void pump(std::chrono::milliseconds span) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }

    VuzeStripView& startStrip() {
        screens = std::make_unique<platform::SimScreens>(desktop->displays(), desktop->workspace());
        appIcons = std::make_unique<platform::SimAppIcons>(&desktop->workspace());
        delegate = std::make_shared<AppDelegate>(AppDelegate::Services{
            .clock = clock,
            .scheduler = scheduler,
            .queues = queues,
            .environment = environment,
            .log = log,
            .defaults = defaults,
            .paths = paths,
            .workspace = desktop->workspace(),
            .accessibility = desktop->accessibility(),
            .windowServer = desktop->windowServer(),
            .displays = desktop->displays(),
            .processes = processes,
            .hotKeys = desktop->hotKeys(),
            .activation = activation,
            .bundlePath = "/opt/wrenfold",
            .bundleIdentifier = std::string(platform::kBundleIdentifier),
            .session = {"1.0", "7", "test os"},
            .printLine = [](const std::string&) {},
            .quit = [] {},
            .recentDocuments = &recentDocuments,
            .fileOpener = &fileOpener,
            .completions = &completions,
            .screens = screens.get(),
            .pointer = &pointer,
            .pointerState = pointerState.get(),
            .hasSystemTray = [] { return false; },
            .presentAlert = [](const std::string&, const std::string&) {},
            .eventTaps = eventTaps,
            .appIcons = appIcons.get(),
            .confirmAlert = [](const std::string&, const std::string&, const std::string&) { return true; },
            .programCopies = &desktop->programCopies(),
            .whenWindowsListed =
                [this](std::function<void()> then) { desktop->whenWindowsListed(std::move(then)); }});
        delegate->finishLaunching();
        StripHostContext context;
        context.stripSurfaceID = "strip-x11";
        strip = delegate->strips().makeStripView(context);
        return *strip;
    }

    const StripChip* chipOf(std::uint32_t window) const {
        const auto id = WindowID::forWindowNumber(window).rawValue;
        for (const auto& chip : strip->chips()) {
            if (chip.window && std::ranges::find(chip.window->item->memberWindowIDs, id) !=
                                   chip.window->item->memberWindowIDs.end())
                return &chip;
        }
        return nullptr;
    }
    const WindowRecord* record(std::uint32_t window) const {
        const auto& windows = delegate->runtime().snapshot().windows;
        const auto it = windows.find(WindowID::forWindowNumber(window));
        return it == windows.end() ? nullptr : &it->second;
    }
    std::optional<bool> minimized(std::uint32_t window) const {
        const auto value = desktop->accessibility().copyAttributeValue(
            platform::AXElement(client->pid(), platform::AXElement::Kind::window, window),
            platform::ax::kMinimized);
        return value ? value->boolValue() : std::nullopt;
    }
    void click(const std::string& entryID) {
        ASSERT_TRUE(waitUntil([&] { return strip->rowLayout().slot(entryID) != nullptr; })) << entryID;
        const auto* slot = strip->rowLayout().slot(entryID);
        const platform::Point centre{slot->frame.midX(), slot->frame.midY()};
        strip->pointerPressed(centre);
        pump(std::chrono::milliseconds(30));
        strip->pointerReleased(centre);
    }
    // Starts the strip and waits until its one unit shows its strip with the window in the snapshot.
    PanelCoordinator* startStripShowing(std::uint32_t window) {
        startStrip();
        const bool ready = waitUntil([&] {
            const auto* orchestrator = delegate->panelCoordinator();
            return orchestrator && orchestrator->units().size() == 1 && record(window) &&
                   orchestrator->units().front().coordinator->dockPanel() &&
                   orchestrator->units().front().coordinator->dockPanel()->isVisible();
        });
        return ready ? delegate->panelCoordinator()->units().front().coordinator.get() : nullptr;
    }
    // Starts the strip over the session's input taps and waits until its full-screen monitor watches them.
    bool startStripWatchingTheFullScreenKeys(platform::X11EventTaps& taps) {
        eventTaps = &taps;
        startStrip();
        return waitUntil([&] {
            const auto* orchestrator = delegate->panelCoordinator();
            return orchestrator && orchestrator->units().size() == 1 &&
                   orchestrator->fullscreenIntentMonitor();
        });
    }
    // Whether the full-screen monitor has the window as the focused one it predicts for.
    bool monitorFollows(std::uint32_t window) const {
        const auto* monitor = delegate->panelCoordinator()->fullscreenIntentMonitor();
        const auto snapshot = monitor ? monitor->atomicState().currentSnapshot() : std::nullopt;
        return snapshot && snapshot->focusedWindowID == window;
    }
    bool logHas(std::string_view text) const {
        return std::ranges::any_of(log.lines(), [&](const std::string& line) { return line.contains(text); });
    }
    void invokeMenuItem(std::uint32_t window, const std::string& title) {
        const auto* chip = chipOf(window);
        ASSERT_NE(chip, nullptr);
        auto menu = delegate->strips().chipMenu(*chip);
        ASSERT_TRUE(menu);
        const auto* item = menu->item(title);
        ASSERT_NE(item, nullptr) << title;
        item->invoke();
    }

    platform::HostClock clock;
    platform::QtScheduler scheduler;
    platform::ThreadDispatchQueues queues;
    platform::CapturingSystemLog log;
    platform::Environment environment;
    platform::MemoryUserDefaults defaults;
    TempDir home;
    platform::Paths paths{home.path(), home.path() / "run"};
    platform::HostProcesses processes;
    platform::SimAppActivation activation;
    platform::SimRecentDocuments recentDocuments;
    platform::SimFileOpener fileOpener;
    platform::SemaphoreCompletions completions;
    platform::SimPointer pointer{{640, 400}};
    std::unique_ptr<platform::GioDesktopApplications> installed;
    std::unique_ptr<platform::X11Desktop> desktop;
    std::unique_ptr<platform::SimScreens> screens;
    std::unique_ptr<platform::SimAppIcons> appIcons;
    std::shared_ptr<AppDelegate> delegate;
    std::unique_ptr<X11TestClient> client;
    std::unique_ptr<VuzeStripView> strip;
    platform::EventTaps* eventTaps = nullptr;
    std::unique_ptr<platform::X11PointerState> pointerState;
};

TEST_F(AppDelegateX11Test, ChipsFollowTheClientsWindowsAndTheirTitles) {
    const auto mail = client->open("Wrenmail", "Inbox");
    const auto draft = client->open("Wrenmail", "Draft");
    startStrip();
    ASSERT_TRUE(waitUntil([&] { return chipOf(mail) && chipOf(draft); }));
    EXPECT_EQ(chipOf(mail)->window->item->title, "Inbox");
    EXPECT_EQ(chipOf(draft)->window->item->bundleIdentifier, "x11.wrenmail");
    // One application for the process: its two windows' chips are labelled with their titles.
    EXPECT_TRUE(chipOf(mail)->window->item->showsTitle);

    client->send("title " + std::to_string(mail) + " Inbox (3)");
    EXPECT_TRUE(waitUntil([&] { return chipOf(mail) && chipOf(mail)->window->item->title == "Inbox (3)"; }));

    // Created, minimized by the client and destroyed: each reaches the tracker's snapshot.
    const auto later = client->open("Wrenmail", "Later");
    ASSERT_TRUE(waitUntil([&] { return record(later) != nullptr; }));
    client->send("iconify " + std::to_string(later));
    EXPECT_TRUE(waitUntil([&] { return record(later) && record(later)->status == WindowStatus::minimized; }));
    client->send("close " + std::to_string(later));
    EXPECT_TRUE(waitUntil([&] { return record(later) == nullptr && chipOf(later) == nullptr; }));
}

// The panels are made before the windows' facts are read: the windows open before the start then reach the
// strip as applications that were running (the tracker's first pass admits them), not as launches.
TEST_F(AppDelegateX11Test, WindowsReadAfterThePanelsAreMadeReachTheStripAsRunningNotAsLaunches) {
    const auto mail = client->open("Wrenmail", "Inbox");
    ASSERT_TRUE(
        waitUntil([&] { return desktop->workspace().runningApplication(client->pid()).has_value(); }));
    desktop.reset();
    auto seed = platform::x11::X11Seed::begin(server->display().c_str());
    ASSERT_TRUE(seed) << seed.error();
    auto* reading = seed->get();
    auto connected = platform::X11Desktop::connectBeforeTheWindows(
        std::move(*seed), {scheduler, processes, log, nullptr, &processes});
    ASSERT_TRUE(connected) << connected.error();
    desktop = std::move(*connected);

    startStrip();
    ASSERT_TRUE(waitUntil([&] {
        const auto* orchestrator = delegate->panelCoordinator();
        return orchestrator && orchestrator->units().size() == 1 &&
               orchestrator->units().front().coordinator->dockPanel() &&
               orchestrator->units().front().coordinator->dockPanel()->isVisible();
    })) << "the panels wait for the windows' facts";
    EXPECT_EQ(chipOf(mail), nullptr);

    reading->proceed();
    ASSERT_TRUE(waitUntil([&] { return chipOf(mail) != nullptr; }));
    EXPECT_EQ(chipOf(mail)->window->item->title, "Inbox");
    EXPECT_TRUE(waitUntil([&] { return logHas("seed done: 1 admitted"); }));
    EXPECT_TRUE(delegate->runtime().launchingBundleIDs().empty());
    EXPECT_TRUE(delegate->runningApplicationStore().runningBundleIDs().contains("x11.wrenmail"));
}

TEST_F(AppDelegateX11Test, ClickingAChipIconifiesItsWindowAndClickingAgainRestoresAndActivatesIt) {
    client->open("Wrenedit", "Other");
    // The newest window is the active one: the window manager focuses it.
    const auto window = client->open("Wrenedit", "Notes");
    startStrip();
    ASSERT_TRUE(waitUntil(
        [&] { return chipOf(window) && record(window) && record(window)->status == WindowStatus::active; }));
    const std::string entry = chipOf(window)->entryID;

    click(entry);
    // The chip acts on what the taskbar knows: the second click restores once the window is minimized there.
    ASSERT_TRUE(waitUntil([&] {
        return minimized(window) == true && !client->isMapped(window) && record(window) &&
               record(window)->status == WindowStatus::minimized;
    }));
    click(entry);
    ASSERT_TRUE(waitUntil([&] { return minimized(window) == false; }));
    EXPECT_TRUE(waitUntil([&] {
        const auto front = desktop->workspace().frontmostApplication();
        const auto focused = desktop->accessibility().copyAttributeValue(
            platform::AXElement(client->pid(), platform::AXElement::Kind::window, window),
            platform::ax::kMain);
        return front && front->pid == client->pid() && focused && focused->boolValue() == true;
    }));
}

TEST_F(AppDelegateX11Test, CloseWindowAndQuitFromTheChipMenu) {
    const auto first = client->open("Wrenterm", "First");
    const auto second = client->open("Wrenterm", "Second");
    startStrip();
    ASSERT_TRUE(waitUntil([&] { return chipOf(first) && chipOf(second); }));

    invokeMenuItem(first, "Close Window");
    ASSERT_TRUE(waitUntil([&] { return record(first) == nullptr; }));
    EXPECT_EQ(client->readLine(), "closed " + std::to_string(first));
    ASSERT_NE(record(second), nullptr);

    invokeMenuItem(second, "Quit App");
    EXPECT_TRUE(client->waitForExit());
    EXPECT_TRUE(waitUntil(
        [&] { return record(second) == nullptr && desktop->workspace().runningApplications().empty(); }));
    // Its windows gone with it, the quit is a success, never a failure.
    EXPECT_TRUE(waitUntil([&] { return logHas("action=quit \u2192 success"); }));
    EXPECT_FALSE(logHas("action=quit \u2192 failure"));
}

TEST_F(AppDelegateX11Test, AFullScreenWindowHidesItsDisplaysStripUntilItLeavesFullScreen) {
    const auto window = client->open("Wrenplay", "Film");
    auto* shown = startStripShowing(window);
    ASSERT_NE(shown, nullptr);
    auto& unit = *shown;

    client->send("fullscreen " + std::to_string(window) + " 1");
    EXPECT_TRUE(waitUntil([&] { return !unit.dockPanel()->isVisible(); }));
    client->send("fullscreen " + std::to_string(window) + " 0");
    EXPECT_TRUE(waitUntil([&] { return unit.dockPanel()->isVisible(); }));
}

TEST_F(AppDelegateX11Test, TheFullScreenKeysHideTheStripBeforeTheWindowGoesFullScreen) {
    platform::X11EventTaps taps(server->display(), scheduler, log);
    ASSERT_TRUE(startStripWatchingTheFullScreenKeys(taps));
    // The user opens a window while the taskbar runs: the window manager focuses it.
    const auto window = client->open("Wrenplay", "Film");
    auto& unit = *delegate->panelCoordinator()->units().front().coordinator;
    ASSERT_TRUE(waitUntil([&] { return unit.dockPanel()->isVisible(); }));
    // The monitor knows the focused window before the user presses anything.
    const auto knowsWindow = [&] { return monitorFollows(window); };
    ASSERT_TRUE(waitUntil(knowsWindow));
    const auto fullScreen = [&] {
        const auto value = desktop->accessibility().copyAttributeValue(
            platform::AXElement(client->pid(), platform::AXElement::Kind::window, window),
            platform::ax::kFullScreen);
        return value && value->boolValue() == true;
    };

    // F11 (keysym 0xffc8): the window has not asked for full screen yet, and the strip is already gone.
    client->send("keys ffc8");
    ASSERT_TRUE(waitUntil([&] { return !unit.dockPanel()->isVisible(); }));
    EXPECT_FALSE(fullScreen());
    // The application goes full screen and the strip stays away; it comes back when the window leaves.
    client->send("fullscreen " + std::to_string(window) + " 1");
    ASSERT_TRUE(waitUntil(fullScreen));
    EXPECT_FALSE(unit.dockPanel()->isVisible());
    client->send("fullscreen " + std::to_string(window) + " 0");
    ASSERT_TRUE(waitUntil([&] { return unit.dockPanel()->isVisible(); }));

    // Super+Ctrl+F, the system combination here (Super is Control, Ctrl is Command), does the same.
    ASSERT_TRUE(waitUntil(knowsWindow));
    client->send("keys ffeb ffe3 66");
    ASSERT_TRUE(waitUntil([&] { return !unit.dockPanel()->isVisible(); }));
    EXPECT_FALSE(fullScreen());
}

TEST_F(AppDelegateX11Test, ADesktopEntrysWindowsGroupUnderItsKeptChipAndAKeptEntryNotRunningLaunches) {
    // Installed entries in a data folder of the test's own, whose program is the test client: launched (on
    // the test's private display), it opens one window of the entry's class.
    TempDir data;
    std::filesystem::create_directories(data.path() / "applications");
    for (const std::string name : {"Wrennotes", "Wrenpad"})
        std::ofstream(data.path() / "applications" / ("org.example." + name + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=Wren " << name.substr(4)
            << "\nStartupWMClass=" << name << "\nExec=" << x11TestClientProgram() << " open " << name
            << " Launched\n";
    connectWithEntriesIn(data.path());
    const auto restore = launchesOnTheTestDisplay(server->display());

    const auto own = client->open("Wrennotes", "Scratch");
    auto& view = startStrip();
    delegate->keptAppStore().add("org.example.Wrennotes");
    delegate->keptAppStore().add("org.example.Wrenpad");
    ASSERT_TRUE(waitUntil([&] { return chipOf(own) != nullptr; }));
    EXPECT_EQ(chipOf(own)->window->item->bundleIdentifier, "org.example.Wrennotes");
    EXPECT_EQ(desktop->workspace().runningApplication(client->pid())->localizedName, "Wren notes");

    // Kept but not running: its chip is a launcher, and a click starts the entry.
    const auto launcher = [&]() -> const StripChip* {
        for (const auto& chip : view.chips())
            if (chip.kind == StripChip::Kind::launcher && chip.bundleID == "org.example.Wrenpad")
                return &chip;
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return launcher() && !launcher()->isRunning; }));
    click(launcher()->entryID);
    EXPECT_TRUE(waitUntil([&] {
        for (const auto& chip : view.chips())
            if (chip.window && chip.window->item->bundleIdentifier == "org.example.Wrenpad" &&
                chip.window->item->title == "Launched")
                return true;
        return false;
    }));
    const auto running = desktop->workspace().runningApplications("org.example.Wrenpad");
    ASSERT_EQ(running.size(), 1u) << [&] {
        std::string all;
        for (const auto& line : log.lines())
            all += line + "\n";
        return all;
    }();
    EXPECT_NE(running.front().pid, client->pid());
}

// A client whose window resolves to the taskbar's own application and names another process is no older
// copy of the taskbar: that process lives on, and the window stays open.
TEST_F(AppDelegateX11Test, AWindowPassingForTheTaskbarSignalsNoOne) {
    TempDir data;
    std::filesystem::create_directories(data.path() / "applications");
    std::ofstream(data.path() / "applications" / (std::string(platform::kBundleIdentifier) + ".desktop"))
        << "[Desktop Entry]\nType=Application\nName=Wrenfold\nStartupWMClass=Wrenliar\nExec=true\n";
    connectWithEntriesIn(data.path());
    // The process the window names: alive, and no copy of the taskbar.
    const pid_t bystander = ::fork();
    if (bystander == 0) {
        ::pause();
        ::_exit(0);
    }
    const auto endBystander = qScopeGuard([bystander] {
        ::kill(bystander, SIGKILL);
        ::waitpid(bystander, nullptr, 0);
    });
    const auto answer = client->send("openpid " + std::to_string(bystander) + " Wrenliar Impostor");
    ASSERT_TRUE(answer && answer->starts_with("window "));
    const auto window = static_cast<std::uint32_t>(std::stoul(answer->substr(7)));
    ASSERT_TRUE(waitUntil([&] {
        const auto application = desktop->workspace().runningApplication(client->pid());
        return application && application->bundleIdentifier == platform::kBundleIdentifier;
    }));

    startStrip();
    // Past the delay after which an older copy still running is forced to quit.
    pump(std::chrono::milliseconds(3500));
    EXPECT_EQ(::waitpid(bystander, nullptr, WNOHANG), 0) << "the named process was ended";
    EXPECT_TRUE(waitUntil([&] { return client->isMapped(window); })) << "the window was closed";
    EXPECT_FALSE(logHas("发现另一个Corvelle实例"));
}

// Another copy of the taskbar (one showing why it cannot run) has windows of its own: they are the taskbar's,
// never an application's chip, whatever class they give.
TEST_F(AppDelegateX11Test, AnotherCopysWindowIsNeverAChip) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const std::string display = server->display();
    const pid_t copy = ::fork();
    if (copy == 0) {
        // This same program in another process: a window as a copy's guidance shows it.
        ::close(pipeEnds[0]);
        auto* c = xcb_connect(display.c_str(), nullptr);
        const auto* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        constexpr char kClass[] = "wrenfold\0Wrenfold";
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            sizeof kClass, kClass);
        constexpr char kTitle[] = "Move Wrenfold";
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            sizeof kTitle - 1, kTitle);
        xcb_map_window(c, window);
        xcb_flush(c);
        [[maybe_unused]] const auto written = ::write(pipeEnds[1], &window, sizeof window);
        ::pause();
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    const auto endCopy = qScopeGuard([copy] {
        ::kill(copy, SIGKILL);
        ::waitpid(copy, nullptr, 0);
    });
    xcb_window_t guidance = XCB_NONE;
    ASSERT_EQ(::read(pipeEnds[0], &guidance, sizeof guidance), static_cast<ssize_t>(sizeof guidance));
    ::close(pipeEnds[0]);
    const auto other = client->open("Wrenedit", "Notes");
    ASSERT_TRUE(waitUntil([&] {
        const auto application = desktop->workspace().runningApplication(copy);
        return application && application->bundleIdentifier == platform::kBundleIdentifier;
    }));

    startStrip();
    ASSERT_TRUE(waitUntil([&] { return chipOf(other) != nullptr; }));
    pump(std::chrono::milliseconds(500));
    EXPECT_EQ(chipOf(guidance), nullptr);
    EXPECT_EQ(record(guidance), nullptr);
}

// The default show/hide shortcut, ⌥⇧⌘D, is Ctrl+Alt+Shift+D on this desktop.
std::string defaultShortcut(const std::string& verb) {
    const auto mask = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT;
    return verb == "tap" ? "tap " + std::to_string(XK_d) + " " + std::to_string(XK_Control_L) + " " +
                               std::to_string(XK_Alt_L) + " " + std::to_string(XK_Shift_L)
                         : verb + " " + std::to_string(XK_d) + " " + std::to_string(mask);
}

TEST_F(AppDelegateX11Test, TheShowHideHotKeyTogglesEdgeAutoHideAndIsLetGoAtTermination) {
    startStrip();
    const auto& settings = delegate->settingsStore();
    const double initial = settings.edgeAutoHideDelay();
    ASSERT_EQ(client->send(defaultShortcut("tap")), "ok");
    ASSERT_TRUE(waitUntil([&] { return settings.edgeAutoHideDelay() != initial; }));
    ASSERT_EQ(client->send(defaultShortcut("tap")), "ok");
    EXPECT_TRUE(waitUntil([&] { return settings.edgeAutoHideDelay() == initial; }));

    strip.reset();
    delegate->willTerminate();
    delegate.reset();
    EXPECT_EQ(client->send(defaultShortcut("grabkey")), "ok");
}

TEST_F(AppDelegateX11Test, AShortcutAnotherClientHoldsIsLoggedAndNotRegistered) {
    ASSERT_EQ(client->send(defaultShortcut("grabkey")), "ok");
    startStrip();
    EXPECT_EQ(log.count("常驻切换全局快捷键注册失败：registrationFailed(-9878)，本次启动不重试"), 1u);
    ASSERT_NE(delegate->edgeToggleHotKey(), nullptr);
    EXPECT_FALSE(delegate->edgeToggleHotKey()->isRegistered());
}

// The current Space of the first display, as the full-screen code reads it: desktop N is the Space N + 1.
std::optional<std::int64_t> currentSpace(platform::Displays& displays) {
    const auto layout = spacelayouts::spaceLayout(displays, displays.displays().front().uuid);
    return layout ? std::optional(layout->currentSpaceID) : std::nullopt;
}

TEST_F(AppDelegateX11Test, ADesktopSwitchKeepsTheOtherDesktopsChipsAndTheirChipBringsTheirDesktopBack) {
    const auto here = client->open("Wrenmail", "Here");
    const auto there = client->open("Wrenmail", "There");
    client->send("desktop " + std::to_string(there) + " 1");
    const auto backToFirst = qScopeGuard([&] { client->send("switch 0"); });
    startStrip();
    ASSERT_TRUE(waitUntil([&] { return chipOf(here) && chipOf(there); }));

    client->send("switch 1");
    ASSERT_TRUE(waitUntil([&] { return currentSpace(desktop->displays()) == 2; }));
    // The strip's own Space check ran; the window left behind is put away with its desktop, not
    // minimized.
    ASSERT_TRUE(waitUntil([&] { return logHas("source=space-cg"); }));
    ASSERT_TRUE(waitUntil([&] { return record(there) && record(there)->status == WindowStatus::active; }))
        << "the window manager focuses the window of the desktop it shows";
    ASSERT_NE(record(here), nullptr);
    EXPECT_NE(record(here)->status, WindowStatus::minimized);
    ASSERT_NE(chipOf(here), nullptr) << "every desktop's windows stay in the strip";

    // Its chip brings it to the front, and with it its desktop.
    click(chipOf(here)->entryID);
    EXPECT_TRUE(waitUntil([&] {
        return currentSpace(desktop->displays()) == 1 && record(here) &&
               record(here)->status == WindowStatus::active;
    }));
}

TEST_F(AppDelegateX11Test, AFullScreenWindowOnAnotherDesktopHidesTheStripOnlyWhileItsDesktopShows) {
    const auto window = client->open("Wrenplay", "Film");
    client->send("fullscreen " + std::to_string(window) + " 1");
    client->send("desktop " + std::to_string(window) + " 1");
    const auto backToFirst = qScopeGuard([&] { client->send("switch 0"); });
    auto* shown = startStripShowing(window);
    ASSERT_NE(shown, nullptr);
    auto& unit = *shown;

    // Its desktop shows: the Space is the window's own, and the strip goes.
    client->send("switch 1");
    ASSERT_TRUE(
        waitUntil([&] { return currentSpace(desktop->displays()) == ((std::int64_t{1} << 32) | window); }));
    EXPECT_TRUE(waitUntil([&] { return !unit.dockPanel()->isVisible(); }));
    // Back on the first desktop the hold's final check finds no full-screen window, and the strip
    // returns.
    client->send("switch 0");
    EXPECT_TRUE(waitUntil([&] { return unit.dockPanel()->isVisible(); }));
    EXPECT_TRUE(logHas("source=space-hold-final-ax"));
}

// Window lift over the real desktop: the test client's window is made to cover the strip (nothing reserves
// the strip's band here, the panels being offscreen), and its frame is read back from the X server.
class AppDelegateX11LiftTest : public AppDelegateX11Test {
protected:
    static constexpr double kScreenHeight = 800; // the server's one 1280x800 screen

    // The session's clicks, and with `followMaximizes` the window manager's maximizes as title-bar zooms.
    void openPointerState(bool followMaximizes) {
        auto opened = platform::X11PointerState::open(server->display(), pointer);
        ASSERT_TRUE(opened) << opened.error();
        pointerState = std::move(*opened);
        if (followMaximizes)
            pointerState->followMaximizes(*desktop);
    }
    std::optional<platform::Rect> serverFrame() {
        std::istringstream answer(client->send("geometry " + std::to_string(window)).value_or(""));
        std::string word;
        double x = 0, y = 0, width = 0, height = 0;
        if (!(answer >> word >> x >> y >> width >> height) || word != "frame")
            return std::nullopt;
        return platform::Rect(x, y, width, height);
    }
    bool serverFrameIs(const platform::Rect& expected) {
        const auto frame = serverFrame();
        return frame && WindowLiftAvoidance::framesMatch(*frame, expected, 2);
    }
    WindowLiftAvoidanceController& lift() { return *delegate->windowLift().controller(); }
    WindowLiftAvoidance::WindowKey key() const { return {client->pid(), window}; }

    // The user's window, remembered by lift where it is, then made to cover the screen and lifted.
    void liftCoveringWindow() {
        environment.set("VUZE_WINDOW_LIFT_TRACE", "1");
        window = client->open("Wrenedit", "Notes");
        ASSERT_NE(startStripShowing(window), nullptr);
        ASSERT_NE(delegate->windowLift().controller(), nullptr);
        ASSERT_TRUE(waitUntil([&] {
            const auto memory = lift().userFrames().find(key());
            return memory != lift().userFrames().end() && memory->second.confirmed;
        }));
        userFrame = *serverFrame();
        ASSERT_EQ(client->send("frame " + std::to_string(window) + " 0 0 1280 800"), "ok");
        const auto contexts = delegate->panelCoordinator()->windowLiftAvoidanceContexts();
        ASSERT_EQ(contexts.size(), 1u);
        // The bottom edge rests 2 points above the strip's top; the top edge stays.
        const double bottom = kScreenHeight - contexts.front().geometry.taskbarTop - 2;
        ASSERT_TRUE(waitUntil([&] {
            return serverFrameIs(platform::Rect(0, 0, 1280, bottom)) &&
                   std::holds_alternative<WindowLiftAvoidance::LiftedSession>(lift().states().at(key()));
        })) << "frame "
            << serverFrame().value_or(platform::Rect()).size.height;
    }
    // Back at the user's frame with lift done with it, and still there two polls later.
    void expectBackAtTheUsersFrame() {
        EXPECT_TRUE(waitUntil([&] {
            return serverFrameIs(userFrame) && lift().states().empty() &&
                   lift().pendingRestorations().empty();
        })) << "frame "
            << serverFrame().value_or(platform::Rect()).size.height;
        const auto polls = lift().periodicPollCount();
        ASSERT_TRUE(waitUntil([&] { return lift().periodicPollCount() >= polls + 2; }));
        EXPECT_TRUE(serverFrameIs(userFrame));
        EXPECT_TRUE(lift().states().empty());
        if (HasFailure())
            for (const auto& line : log.lines())
                if (line.contains("lift"))
                    std::printf("%s\n", line.c_str());
    }

    std::uint32_t window = 0;
    platform::Rect userFrame;
};

TEST_F(AppDelegateX11LiftTest,
       AWindowCoveringTheStripIsLiftedAndATitleBarDoubleClickPutsItBackAtTheUsersFrame) {
    openPointerState(false);
    liftCoveringWindow();
    // Openbox maximizes a window double-clicked on its title bar: back at the frame it had before the lift,
    // right after a double-click in its title band, which is the user's zoom toggle.
    pointer.warpTo({640, kScreenHeight - 8});
    ASSERT_EQ(client->send("click 640 8 2"), "ok");
    expectBackAtTheUsersFrame();
}

TEST_F(AppDelegateX11LiftTest, AMaximizeWithoutAClickIsTheUsersZoomToggleToo) {
    openPointerState(true);
    liftCoveringWindow();
    // A pager's request, as the window manager's maximize button or key binding would make it: no click.
    ASSERT_EQ(client->send("maximize " + std::to_string(window) + " 1"), "ok");
    expectBackAtTheUsersFrame();
}

// A file chooser another process shows for an application's window (a portal's, say) is one of that
// application's dialogs: no application, window chip or application chip of its own.
TEST_F(AppDelegateX11Test, AnotherProcesssDialogForAWindowHasNoChipOfItsOwn) {
    const auto notes = client->open("Wrenedit", "Notes");
    startStrip();
    ASSERT_TRUE(waitUntil([&] { return chipOf(notes) != nullptr; }));
    X11TestClient portal(server->display());
    const auto answer = portal.send("dialog " + std::to_string(notes) + " Wrenportal Open File");
    ASSERT_TRUE(answer && answer->starts_with("window "));
    const auto chooser = static_cast<std::uint32_t>(std::stoul(answer->substr(7)));
    ASSERT_TRUE(waitUntil([&] {
        const auto windows = desktop->accessibility().copyAttributeValue(
            platform::AXElement(client->pid(), platform::AXElement::Kind::application),
            platform::ax::kWindows);
        const auto listed = windows ? windows->elementList() : std::nullopt;
        return listed &&
               std::ranges::any_of(*listed, [&](const auto& element) { return element.object() == chooser; });
    }));
    // Long past the moment a chip of its own would show.
    pump(std::chrono::milliseconds(2000));
    EXPECT_FALSE(desktop->workspace().runningApplication(portal.pid()));
    for (const auto& chip : strip->chips()) {
        EXPECT_FALSE(chip.window && chip.window->item->pid == portal.pid());
        EXPECT_NE(chip.bundleID, "x11.wrenportal");
    }
    EXPECT_EQ(record(chooser), nullptr);
    EXPECT_NE(chipOf(notes), nullptr);
}

// "New Window" of an application whose desktop entry has no new-window action launches the entry again, a new
// instance as a dock would start it: nothing is typed into the application's window (in a terminal it would
// reach the program running there).
TEST_F(AppDelegateX11Test, NewWindowLaunchesTheDesktopEntryAgainWhenItHasNoNewWindowAction) {
    TempDir data;
    std::filesystem::create_directories(data.path() / "applications");
    std::ofstream(data.path() / "applications" / "org.example.Wrenkeys.desktop")
        << "[Desktop Entry]\nType=Application\nName=Wren keys\nStartupWMClass=Wrenkeys\nExec="
        << x11TestClientProgram() << " open Wrenkeys Launched\n";
    connectWithEntriesIn(data.path());
    const auto restore = launchesOnTheTestDisplay(server->display());

    const auto window = client->open("Wrenkeys", "Main");
    startStrip();
    ASSERT_TRUE(waitUntil([&] { return chipOf(window) != nullptr; }));
    ASSERT_EQ(chipOf(window)->window->item->bundleIdentifier, "org.example.Wrenkeys");

    invokeMenuItem(window, "New Window");
    EXPECT_TRUE(waitUntil(
        [&] { return desktop->workspace().runningApplications("org.example.Wrenkeys").size() == 2u; }));
    pump(std::chrono::milliseconds(300));
    EXPECT_FALSE(logHas("[keys] typed"));
    EXPECT_EQ(desktop->windowServer().copyWindowListOfProcess(client->pid())->size(), 1u);
}

// With a new-window action in its desktop entry, that action is what "New Window" runs: it starts the entry's
// own command, here a new process of the entry's class, and types nothing.
TEST_F(AppDelegateX11Test, NewWindowRunsTheDesktopEntrysNewWindowActionWhenItHasOne) {
    TempDir data;
    std::filesystem::create_directories(data.path() / "applications");
    std::ofstream(data.path() / "applications" / "org.example.Wrenfresh.desktop")
        << "[Desktop Entry]\nType=Application\nName=Wren fresh\nStartupWMClass=Wrenfresh\nExec="
        << x11TestClientProgram() << " open Wrenfresh Launched\nActions=new-window;\n\n"
        << "[Desktop Action new-window]\nName=New Window\nExec=" << x11TestClientProgram()
        << " open Wrenfresh Fresh\n";
    connectWithEntriesIn(data.path());
    const auto restore = launchesOnTheTestDisplay(server->display());

    const auto window = client->open("Wrenfresh", "Main");
    startStrip();
    ASSERT_TRUE(waitUntil([&] { return chipOf(window) != nullptr; }));
    ASSERT_EQ(chipOf(window)->window->item->bundleIdentifier, "org.example.Wrenfresh");

    invokeMenuItem(window, "New Window");
    EXPECT_TRUE(waitUntil(
        [&] { return desktop->workspace().runningApplications("org.example.Wrenfresh").size() == 2u; }));
    EXPECT_FALSE(logHas("[keys] typed"));
    EXPECT_EQ(desktop->windowServer().copyWindowListOfProcess(client->pid())->size(), 1u);
}

// An application is named after its window that names its program, whichever of its windows is read first:
// alike while the taskbar watches them appear and after a restart, so what is kept under the name stays.
TEST_F(AppDelegateX11Test, AnApplicationIsNamedAlikeWhateverOrderItsWindowsAreReadIn) {
    startStrip();
    // First a window that names no program (no WM_CLASS), then one that does.
    const auto bare = client->open("-", "Untitled");
    ASSERT_TRUE(waitUntil([&] { return record(bare) != nullptr; }));
    const auto named = client->open("Oddapp", "Main");
    const auto bothNamed = [&] {
        return record(bare) && record(named) && record(bare)->bundleIdentifier == "x11.oddapp" &&
               record(named)->bundleIdentifier == "x11.oddapp";
    };
    EXPECT_TRUE(waitUntil(bothNamed));

    // A restart: the desktop reads both windows at its start, the one without a class first in its list.
    strip.reset();
    delegate->willTerminate();
    delegate.reset();
    desktop.reset();
    auto connected = platform::X11Desktop::connect(server->display().c_str(),
                                                   {scheduler, processes, log, nullptr, &processes});
    ASSERT_TRUE(connected) << connected.error();
    desktop = std::move(*connected);
    ASSERT_TRUE(
        waitUntil([&] { return desktop->workspace().runningApplication(client->pid()).has_value(); }));
    EXPECT_EQ(desktop->workspace().runningApplication(client->pid())->bundleIdentifier, "x11.oddapp");
    startStrip();
    EXPECT_TRUE(waitUntil(bothNamed));
}

// A launch ends as soon as its process ends without a window, and as soon as a window of the process it
// started shows, whatever entry that window is named after (a wrapper's program): neither waits out the
// desktop's ten seconds for a first window nor the launch's twenty.
TEST_F(AppDelegateX11Test, ALaunchEndsWithItsProcessOrWithAWindowOfTheProcessItStarted) {
    TempDir data;
    std::filesystem::create_directories(data.path() / "applications");
    const auto entry = [&](const std::string& id, const std::string& lines) {
        std::ofstream(data.path() / "applications" / ("org.example." + id + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=" << id << "\n"
            << lines;
    };
    entry("Wrenfail", "Exec=/bin/false\n");
    entry("Wrenwrap", std::string("Exec=sh -c \"sleep 1; exec ") + x11TestClientProgram() +
                          " open Wrenwrapped Wrapped\"\n");
    entry("Wrenwrapped", std::string("StartupWMClass=Wrenwrapped\nExec=") + x11TestClientProgram() +
                             " open Wrenwrapped Direct\n");
    connectWithEntriesIn(data.path());
    const auto restore = launchesOnTheTestDisplay(server->display());
    auto& view = startStrip();
    const auto launcher = [&](const std::string& bundle) -> const StripChip* {
        for (const auto& chip : view.chips())
            if (chip.kind == StripChip::Kind::launcher && chip.bundleID == bundle)
                return &chip;
        return nullptr;
    };
    const auto launching = [&](const std::string& bundle) {
        return delegate->runtime().launchingBundleIDs().contains(bundle);
    };
    // Well short of the waits a launch ended by them takes.
    constexpr auto kSoon = std::chrono::seconds(6);
    for (const std::string bundle : {"org.example.Wrenfail", "org.example.Wrenwrap"}) {
        delegate->keptAppStore().add(bundle);
        ASSERT_TRUE(waitUntil([&] { return launcher(bundle) != nullptr; })) << bundle;
        const auto clicked = std::chrono::steady_clock::now();
        click(launcher(bundle)->entryID);
        ASSERT_TRUE(waitUntil([&] { return !launching(bundle); })) << bundle;
        EXPECT_LT(std::chrono::steady_clock::now() - clicked, kSoon) << bundle;
    }
    EXPECT_TRUE(logHas("[launch] org.example.Wrenfail ended before it showed a window"));
    // The wrapper's window is there, named after the entry that claims its class.
    EXPECT_TRUE(std::ranges::any_of(view.chips(), [](const StripChip& chip) {
        return chip.window && chip.window->item->title == "Wrapped" &&
               chip.window->item->bundleIdentifier == "org.example.Wrenwrapped";
    }));
}

// Hide App iconifies the application's windows; a click on one of its chips shows the application again:
// every window the hide took comes back, the clicked one in front, while one minimized before stays so.
TEST_F(AppDelegateX11Test, AClickOnAChipOfAHiddenApplicationShowsEveryWindowTheHideTook) {
    const auto minimizedBefore = client->open("Wrenhide", "Minimized");
    const auto first = client->open("Wrenhide", "First");
    const auto second = client->open("Wrenhide", "Second");
    startStrip();
    ASSERT_TRUE(waitUntil([&] { return chipOf(minimizedBefore) && chipOf(first) && chipOf(second); }));
    client->send("iconify " + std::to_string(minimizedBefore));
    ASSERT_TRUE(waitUntil([&] {
        return !client->isMapped(minimizedBefore) && record(minimizedBefore) &&
               record(minimizedBefore)->status == WindowStatus::minimized;
    }));

    invokeMenuItem(second, "Hide App");
    ASSERT_TRUE(waitUntil([&] {
        return !client->isMapped(first) && !client->isMapped(second) && record(first) &&
               record(first)->status == WindowStatus::hidden;
    }));
    click(chipOf(first)->entryID);
    EXPECT_TRUE(waitUntil([&] { return client->isMapped(first) && client->isMapped(second); }));
    EXPECT_TRUE(waitUntil([&] {
        const auto focused = desktop->accessibility().copyAttributeValue(
            platform::AXElement(client->pid(), platform::AXElement::Kind::window, first),
            platform::ax::kMain);
        return focused && focused->boolValue() == true && record(second) &&
               record(second)->status != WindowStatus::hidden;
    })) <<
        [&] {
            const auto main = [&](std::uint32_t w) {
                const auto v = desktop->accessibility().copyAttributeValue(
                    platform::AXElement(client->pid(), platform::AXElement::Kind::window, w),
                    platform::ax::kMain);
                return v && v->boolValue() == true;
            };
            return "first main " + std::to_string(main(first)) + " second main " +
                   std::to_string(main(second)) + " second status " +
                   std::string(record(second) ? rawValue(record(second)->status) : "none") +
                   " first status " + std::string(record(first) ? rawValue(record(first)->status) : "none");
        }();
    EXPECT_FALSE(client->isMapped(minimizedBefore));
    EXPECT_EQ(minimized(minimizedBefore), true);
}

// The inventory log says why a seat went: a window whose process runs on left the window list; only an
// application whose process ended is "processGone".
TEST_F(AppDelegateX11Test, TheInventoryLogTellsAWindowThatLeftFromAProcessThatEnded) {
    defaults.set("InventoryLog", platform::PropertyValue(true));
    X11TestClient lasting(server->display());
    X11TestClient ending(server->display());
    const auto left = lasting.open("Wrenlast", "Closed");
    const auto ended = ending.open("Wrenend", "Quit");
    startStrip();
    ASSERT_TRUE(waitUntil([&] { return chipOf(left) && chipOf(ended); }));
    lasting.send("close " + std::to_string(left));
    ending.send("quit");
    ASSERT_TRUE(ending.waitForExit());
    ASSERT_TRUE(waitUntil([&] { return !record(left) && !record(ended); }));
    delegate->willTerminate();
    std::map<std::string, std::string> reasons;
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& file : std::filesystem::recursive_directory_iterator(home.path())) {
            if (file.path().filename() != "window-inventory.jsonl")
                continue;
            std::ifstream lines(file.path());
            for (std::string line; std::getline(lines, line);) {
                if (!line.contains("\"seatReleased\""))
                    continue;
                for (const std::string bundle : {"x11.wrenlast", "x11.wrenend"})
                    if (line.contains("\"" + bundle + "\""))
                        reasons[bundle] = line.substr(line.find("\"reason\":"), 24);
            }
        }
        return reasons.size() == 2;
    }));
    EXPECT_TRUE(reasons["x11.wrenlast"].starts_with("\"reason\":\"leftCGList\"")) << reasons["x11.wrenlast"];
    EXPECT_TRUE(reasons["x11.wrenend"].starts_with("\"reason\":\"processGone\"")) << reasons["x11.wrenend"];
}

// The full-screen keys still hide the strip ahead of the window after the focused window was minimized and
// brought back: the prediction follows the focus through it.
TEST_F(AppDelegateX11Test, TheFullScreenKeysStillPredictAfterTheWindowWasMinimizedAndRestored) {
    platform::X11EventTaps taps(server->display(), scheduler, log);
    ASSERT_TRUE(startStripWatchingTheFullScreenKeys(taps));
    const auto window = client->open("Wrenplay", "Film");
    auto& unit = *delegate->panelCoordinator()->units().front().coordinator;
    ASSERT_TRUE(waitUntil([&] { return unit.dockPanel()->isVisible(); }));
    const auto knowsWindow = [&] { return monitorFollows(window); };
    ASSERT_TRUE(waitUntil(knowsWindow));

    client->send("iconify " + std::to_string(window));
    ASSERT_TRUE(waitUntil([&] { return !client->isMapped(window) && minimized(window) == true; }));
    // The prediction is for the active application: the keys wait until the taskbar has seen it come back,
    // which a loaded machine tells it after the window is mapped again.
    const auto activations = [&] {
        const std::string pid = " pid=" + std::to_string(client->pid());
        return std::ranges::count_if(log.lines(), [&](const std::string& line) {
            return line.contains("source=app-activation-ax") && line.contains(pid);
        });
    };
    const auto activeBefore = activations();
    client->send("activate " + std::to_string(window));
    ASSERT_TRUE(waitUntil([&] { return client->isMapped(window) && minimized(window) == false; }));
    ASSERT_TRUE(waitUntil(knowsWindow));
    ASSERT_TRUE(waitUntil([&] { return activations() > activeBefore; }));

    client->send("keys ffc8");
    EXPECT_TRUE(waitUntil([&] { return !unit.dockPanel()->isVisible(); }));
    EXPECT_TRUE(logHas("pending source=")) << [&] {
        std::string all;
        for (const auto& line : log.lines())
            if (line.contains("ullscreen"))
                all += line + "\n";
        return all;
    }();
}

} // namespace
} // namespace wrenfold::testing
