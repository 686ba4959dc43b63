#pragma once

#include "platform/Accessibility.h"
#include "platform/Displays.h"
#include "platform/ProcessSignals.h"
#include "platform/Processes.h"
#include "platform/ProgramCopies.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"

#include <QImage>

#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace wrenfold::platform {

class DesktopApplications;
class HotKeys;
class Scheduler;
class SystemLog;
class WindowLocations;
namespace x11 {
class X11Seed;
}

// The real desktop of an X11 session with an EWMH window manager: the window server, Accessibility,
// workspace and displays over our own X connection.
//
// Window numbers are X ids of client windows (not of their frames). A window element is
// AXElement(pid, window, xid), an application element AXElement(pid, application); an application is the set
// of client windows one process owns, with the dialogs other processes make transient for them (a window
// counts where x11::ClientWindows says), the taskbar's own process left out. Which windows and applications
// exist, and each listed window's facts, are followed from the server's events (a window the client list
// does not name yet is asked of the server, so it answers as soon as it exists), read on a thread of their
// own and handled on the main thread, where every notification and completion is delivered. A window entering
// or leaving full screen, and a switch of the EWMH current desktop, are Space changes (activeSpaceDidChange).
// The hot keys are key grabs on the root window. Safe to call from any thread, the hot keys excepted.
class X11Desktop {
public:
    struct Services {
        Scheduler& scheduler;
        Processes& processes;
        SystemLog& log;
        // The installed desktop entries that name applications; without them an application is named after
        // its window's class.
        DesktopApplications* applications = nullptr;
        // Signals to the applications' processes; without them none is ever force quit.
        const ProcessSignals* signals = nullptr;
        // Where windows say they are through the desktop's accessibility; without it the folder a window
        // shows is read from its title alone.
        WindowLocations* locations = nullptr;
    };

    // Connects to `display` (the environment's DISPLAY when null). Fails, saying what is missing, without an
    // X server or without a window manager that follows EWMH. Call on the main thread.
    static std::expected<std::unique_ptr<X11Desktop>, std::string> connect(const char* display,
                                                                           Services services);
    // The same over the connection of a seed begun earlier, once its reading is over.
    static std::expected<std::unique_ptr<X11Desktop>, std::string> connect(std::unique_ptr<x11::X11Seed> seed,
                                                                           Services services);
    // The same without waiting for the windows' facts, the longest part of a full desktop's reading: where
    // the seed is still reading them, the desktop answers with no windows until they are read (the caller
    // lets the reading go on with the seed's `proceed`, or with `readTheWindows`), then takes them in on the
    // main thread as the windows it started with (no launch, no window created), and only then follows the
    // server's events.
    static std::expected<std::unique_ptr<X11Desktop>, std::string>
    connectBeforeTheWindows(std::unique_ptr<x11::X11Seed> seed, Services services);
    // Calls `then` on the main thread once the desktop has taken in the windows it started with: at once
    // where it has. Main thread.
    void whenWindowsListed(std::function<void()> then);
    // Lets the seed go on to the windows' facts where it still waits to (see `X11Seed::proceedIfFew`). Main
    // thread.
    void readTheWindows();
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    Accessibility& accessibility();
    WindowServer& windowServer();
    Workspace& workspace();
    Displays& displays();
    // Main thread only, as its events are handled there.
    HotKeys& hotKeys();
    // Tells `observer`, on the main thread, of each application window the window manager maximizes (one
    // way or both, whoever asked): a point on the window's title bar as it was before, in screen
    // coordinates. One observer at a time; an empty function ends it.
    void observeMaximizes(std::function<void(Point titleBar)> observer);
    // The other copies of this program on this X screen, found through the selection the running copy owns.
    // Main thread only.
    ProgramCopies& programCopies();
    // The own icon (_NET_WM_ICON, else the WM_HINTS icon pixmap) of the running application's front window
    // that has one, at a chip's size; nothing when none of its windows has one. Answered from what the event
    // thread read, without asking the server. Any thread.
    std::optional<QImage> applicationIcon(std::string_view bundleIdentifier) const;
    // Tells `observer`, on the main thread, of each application whose windows' icon was set or changed after
    // its windows first showed. One observer at a time; an empty function ends it.
    void observeIconChanges(std::function<void(const std::string& bundleIdentifier)> observer);

    struct State;

private:
    class AccessibilityService;
    class WindowServerService;
    class WorkspaceService;
    class DisplaysService;
    class Observer;

    explicit X11Desktop(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
    std::unique_ptr<AccessibilityService> accessibility_;
    std::unique_ptr<WindowServerService> windowServer_;
    std::unique_ptr<WorkspaceService> workspace_;
    std::unique_ptr<DisplaysService> displays_;
    std::unique_ptr<ProgramCopies> programCopies_;
};

} // namespace wrenfold::platform
