#pragma once

#include "platform/Displays.h"
#include "platform/Processes.h"
#include "platform/x11/X11Connection.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wrenfold::platform::x11 {

// What a process says of itself in /proc, as a desktop entry is matched with it.
struct ProcessFacts {
    std::optional<std::filesystem::path> executable;
    std::vector<std::string> commandLine;
    // The Flatpak sandbox's application id, for a process in one.
    std::optional<std::string> sandboxApplicationId;
};
ProcessFacts readProcess(Pid pid);

// The monitors as the server has them now (their visible frames left out). Any thread.
std::vector<Display> readMonitors(X11Connection& connection);

// The first reading of an X display: every client window the window manager lists, with its facts, the
// root's state, and what the processes owning the windows say of themselves (not the windows' icons, which
// the desktop reads once it has started, so the taskbar's panel need not wait for them). It runs on a thread
// of its own from `begin`, so the thousands of requests a full desktop takes overlap the toolkit's own start;
// `take` waits for it. The listed windows and the root are watched before they are read, so no change after
// the reading is missed: its events wait on the connection for whoever reads them. Only the connecting is
// done before `begin` returns: the connection's own round trips (its names, its extensions) are the thread's
// too. The windows' own facts, and their watching, are asked only once `proceed` (or `take`) is called: the
// root's lists go ahead at once, but the thousands of per-window requests would otherwise queue at the
// server ahead of the toolkit's own connection set-up and hold it up. Only the ids the server has as windows
// where a manager's clients are (X11Connection::topLevelsOf) are watched and read. While held, it reads from
// /proc the processes the server names as the listed windows' clients, so they no longer follow the facts.
// The facts are asked on a connection of the reading's own: the server answers a connection's requests in
// order, so on the connection `takeListing` hands over each round trip of the desktop's start would otherwise
// wait behind the thousands of them.
class X11Seed {
public:
    struct Reading {
        bool hasWindowManager = false;
        std::optional<std::uint32_t> currentDesktop;
        std::optional<xcb_window_t> active;
        std::optional<Rect> workArea;
        std::optional<std::uint32_t> desktopCount;
        std::vector<Display> monitors;
        // Front to back, as the list names them; `facts` follows its order, nothing for a window gone
        // meanwhile, for an id that is no window a manager lists, or for one named again.
        std::vector<xcb_window_t> stacking;
        // The client list: the managed windows in the order they were first mapped.
        std::vector<xcb_window_t> mapped;
        std::vector<std::optional<WindowFacts>> facts;
        std::map<Pid, ProcessFacts> processes;
    };

    // Connects to `display` (the environment's DISPLAY when null) and starts reading; the error says why the
    // display cannot be reached.
    static std::expected<std::unique_ptr<X11Seed>, std::string> begin(const char* display);
    ~X11Seed();
    X11Seed(const X11Seed&) = delete;
    X11Seed& operator=(const X11Seed&) = delete;

    // Asks `processes` for the start time of each process owning a listed window, on a thread of its own,
    // so a table that keeps them (`HostProcesses`) answers the desktop's first admissions and the taskbar's
    // first look at its running applications without reading /proc on the main thread. The processes the
    // server names as the windows' clients are asked as soon as they are known, while the windows' facts are
    // still being read, so `take` does not wait for their start times after the reading; the few the facts
    // alone name (no server pid) once it has ended. `processes` must outlive `take` (or the seed, not taken).
    // Before `take`, once at most.
    void askStartTimes(const Processes& processes);

    // Lets the reading go on to the windows' facts; called once the toolkit's connection is made. Any thread,
    // any number of times.
    void proceed();
    // The same where the window manager lists at most `count` windows (at once, or as soon as the list is
    // read); a longer list waits for `proceed`. Any thread.
    void proceedIfFew(std::size_t count);

    // Waits for the reading to end; the connection and the reading pass to the caller. Once only. The
    // connection is null when `takeListing` took it.
    std::pair<std::unique_ptr<X11Connection>, Reading> take();

    // Waits only for the root's state and its client list, which come before the windows' facts: the
    // connection passes to the caller, who may use it while the reading goes on (xcb is thread-safe), with a
    // copy of the reading without the facts and processes, which `take` hands over later. Once, before
    // `take`. The reading still uses the connection until it ends: the caller keeps it until then.
    std::pair<std::unique_ptr<X11Connection>, Reading> takeListing();
    // Whether the reading is over, so that `take` would not wait.
    bool hasEnded() const;
    // Calls `then` once the reading is over: on the reading's thread as it ends, or at once where it has
    // ended already. Once.
    void whenEnded(std::function<void()> then);

private:
    X11Seed(X11Connection::Accepted accepted, std::string display);
    void read(X11Connection::Accepted accepted);
    void clientPidsAreKnown();
    void listingIsRead();

    std::unique_ptr<X11Connection> connection_;
    // Where the facts' own connection connects (the environment's DISPLAY when empty).
    const std::string display_;
    Reading reading_;
    // Set once the reading has ended; `startTimes_` waits for it. Made before the reading's thread starts.
    std::promise<void> readingEnded_;
    std::shared_future<void> readingEnd_ = readingEnded_.get_future().share();
    // The processes the server names as the listed windows' clients, set once asked (or the reading ended
    // without them): `startTimes_` begins with them.
    std::vector<Pid> clientPids_;
    std::promise<void> clientPidsNamed_;
    std::shared_future<void> clientPidsKnown_ = clientPidsNamed_.get_future().share();
    std::once_flag clientPidsOnce_;
    // Set once the root's state and its client list are read (or the reading ended without them).
    std::promise<void> listingRead_;
    std::shared_future<void> listingEnd_ = listingRead_.get_future().share();
    std::once_flag listingOnce_;
    // Whoever waits for the end without blocking (`whenEnded`), and whether it came.
    std::mutex endedMutex_;
    std::function<void()> onEnded_;
    bool ended_ = false;
    // Set by `proceed`; the reading waits for it before the windows' facts.
    std::promise<void> proceeded_;
    std::shared_future<void> proceedSignal_ = proceeded_.get_future().share();
    std::once_flag proceedOnce_;
    // How many windows the listing has, once read, and how many `proceedIfFew` lets go on at once.
    std::mutex fewMutex_;
    std::optional<std::size_t> listed_;
    std::optional<std::size_t> few_;
    std::thread thread_;
    std::thread startTimes_;
};

} // namespace wrenfold::platform::x11
