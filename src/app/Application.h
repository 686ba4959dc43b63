#pragma once

#include "platform/DesktopAppearance.h"
#include "platform/DesktopSettings.h"
#include "platform/sim/SimScenario.h"

#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace wrenfold {

class AppDelegate;

namespace platform {
class X11ClaimedTimes;
class Accessibility;
class WindowLocations;
class AllocatorPages;
class ThreadSchedule;
class AppActivation;
class AppIcons;
class Clock;
class Completions;
class DirectoryEvents;
class DispatchQueues;
class Displays;
class Environment;
class HotKeys;
class HttpClient;
class ProcessLauncher;
class FileIcons;
class MountedVolumes;
class Paths;
class ProcessRunner;
class PanelWindowRoles;
class Pointer;
class PointerState;
class EventTaps;
class Processes;
class ProgramCopies;
class Scheduler;
class Screens;
class SimDesktop;
class SimHotKeys;
class HostRecentDocuments;
class FileOpener;
class SystemLog;
class UserDefaults;
class WindowServer;
class Workspace;
class DesktopApplications;
class X11Desktop;
namespace x11 {
class X11Seed;
}
class DesktopSettings;
class DBusFileManagerItems;
class DBusLauncherBadges;
class DBusLogindSessionEvents;
class DisplayPreferences;
class Sound;
} // namespace platform

// The composition root: builds the host services and runs until the user or a signal ends the process.
class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Builds the simulated desktop from the scenario file, or from the built-in demo when `scenarioFile` is
    // empty, starts its timeline and launches the application delegate over it. The error says what is wrong
    // with the file, and where.
    std::expected<void, std::string> startDesktop(const QString& scenarioFile);
    // Runs on the X11 session whose first reading `seed` began (on the environment's DISPLAY); the error says
    // what is missing (a window manager that follows EWMH).
    std::expected<void, std::string> startX11Desktop(std::unique_ptr<platform::x11::X11Seed> seed);
    // Turns SIGINT, SIGTERM and SIGHUP into a quit request to the delegate, which ends the main loop. A
    // signal that comes before the main loop runs waits in the signal pipe and is handled when it starts.
    // Blocks SIGINT, SIGTERM and SIGHUP in the calling thread until `installSignalHandlers` lets them
    // through; called first in `main`, before the toolkit starts (and connects to the display), so a quit
    // signal at any moment of start-up takes the shutdown path. Threads started meanwhile keep them blocked,
    // so the main thread takes them.
    static void holdQuitSignals();
    void installSignalHandlers();
    int run();
    // Opens the debug console of the delegate launched by a start call (`--debug-console`).
    void showDebugConsole();

private:
    // The window-facing services of the desktop the taskbar runs on.
    struct Desktop {
        platform::Workspace& workspace;
        platform::Accessibility& accessibility;
        platform::WindowServer& windowServer;
        platform::Displays& displays;
        platform::Processes& processes;
        platform::HotKeys& hotKeys;
        platform::ProgramCopies& programCopies;
        // The simulated desktops have the native Vuze; an X11 session has none.
        bool hasNativeVuze = true;
        // Where the desktop takes in its windows after it is connected, who waits for them.
        std::function<void(std::function<void()>)> whenWindowsListed = nullptr;
    };
    // The services every desktop shares, and the delegate over them; `screens_` and `appIcons_` are set.
    void launchDelegate(const Desktop& desktop);
    // Those of them that need neither the desktop nor its applications' entries; once.
    void makeSharedServices();

    std::unique_ptr<platform::Environment> environment_;
    std::unique_ptr<platform::Clock> clock_;
    std::unique_ptr<platform::SystemLog> log_;
    std::unique_ptr<platform::Scheduler> scheduler_;
    // Before the queues, so that it outlives the Trash work still running on them.
    std::unique_ptr<platform::ProcessRunner> processRunner_;
    std::unique_ptr<platform::MountedVolumes> volumes_;
    // Before the queues, whose workers each move to its worker arena when they start.
    std::unique_ptr<platform::AllocatorPages> allocatorPages_;
    std::unique_ptr<platform::ThreadSchedule> mainThreadSchedule_;
    // Windows' locations on the accessibility bus (X11 session only): before the queues, whose workers ask.
    std::unique_ptr<platform::WindowLocations> windowLocations_;
    std::unique_ptr<platform::DispatchQueues> queues_;
    std::unique_ptr<platform::Paths> paths_;
    std::unique_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<platform::SimDesktop> desktop_;
    std::unique_ptr<platform::Processes> processes_;
    std::unique_ptr<platform::DesktopApplications> desktopApplications_;
    std::unique_ptr<platform::X11Desktop> x11Desktop_;
    // The desktop's look (icon theme, theme) as its settings manager publishes it.
    std::unique_ptr<platform::DesktopSettings> desktopSettings_;
    // The session's key presses and clicks, on an X server only.
    std::unique_ptr<platform::EventTaps> eventTaps_;
    // The theme's light or dark choice (the settings portal's, else the theme name's); only on the X11
    // session.
    std::unique_ptr<platform::DesktopAppearance> desktopAppearance_;
    std::unique_ptr<platform::PointerState> pointerState_;
    platform::SimScenario::Run scenarioRun_;
    // The simulated desktop's hot keys; the X11 desktop has its own.
    std::unique_ptr<platform::SimHotKeys> simHotKeys_;
    std::unique_ptr<platform::ProgramCopies> simProgramCopies_;
    std::unique_ptr<platform::AppActivation> activation_;
    std::unique_ptr<platform::HostRecentDocuments> recentDocuments_;
    std::unique_ptr<platform::FileOpener> fileOpener_;
    // Real folders of the user are watched and pictured, whatever desktop is simulated.
    std::unique_ptr<platform::DirectoryEvents> directoryEvents_;
    std::unique_ptr<platform::FileIcons> fileIcons_;
    std::unique_ptr<platform::Completions> completions_;
    // The simulated desktop's displays as screens, or the real ones; the pointer is always the real one, so
    // the panels answer the user.
    std::unique_ptr<platform::Screens> screens_;
    std::unique_ptr<platform::Pointer> pointer_;
    std::unique_ptr<platform::PanelWindowRoles> panelWindowRoles_;
    // Other clients' claimed X times kept from carrying the toolkit's time past the server's, so drags and
    // copies take their selections; none off X.
    std::unique_ptr<platform::X11ClaimedTimes> claimedTimes_;
    std::unique_ptr<platform::HttpClient> httpClient_;
    std::unique_ptr<platform::ProcessLauncher> launcher_;
    std::unique_ptr<platform::AppIcons> appIcons_;
    // The badges the session's applications give their launcher entries, on the X11 session's bus.
    std::unique_ptr<platform::DBusLauncherBadges> launcherBadges_;
    std::unique_ptr<platform::DBusFileManagerItems> fileManagerItems_;
    // Wakes and session switches, from logind on the system bus.
    std::unique_ptr<platform::DBusLogindSessionEvents> sessionEvents_;
    std::unique_ptr<platform::Sound> sound_;
    // The desktop's display settings, read with GIO on the X11 session.
    std::unique_ptr<platform::DisplayPreferences> displayPreferences_;
    // Declared after the desktop, so it goes before the services it runs on.
    std::shared_ptr<AppDelegate> delegate_;
    std::unique_ptr<QSocketNotifier> signalNotifier_;
};

} // namespace wrenfold
