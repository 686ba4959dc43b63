#pragma once

// The world of the X11 desktop as followed from the server's events, and the service faces over it. Private
// to the X11Desktop*.cpp files.

#include "platform/DesktopApplications.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "platform/x11/X11ClientWindows.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11EventReader.h"
#include "platform/x11/X11HotKeys.h"
#include "platform/x11/X11IconSettling.h"
#include "platform/x11/X11Seed.h"
#include "platform/x11/X11WindowIcons.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wrenfold::platform {

struct X11Desktop::State : std::enable_shared_from_this<State> {
    // How early a window names the application of its process (the lowest first): one that tells its program
    // (a toolkit's application id, a desktop file, WM_CLASS) before one that does not, then the one made
    // first, as a client numbers its windows in the order it makes them. The windows alone decide, so an
    // application has the same name whatever order its windows are read in, and again after a restart.
    using NamingRank = std::pair<bool, std::uint32_t>;
    static NamingRank namingRank(const x11::WindowFacts& facts);
    struct Application {
        RunningApplication info;
        // Hidden by our hide(): every window iconified by it, until one comes back.
        bool hiddenByUs = false;
        // The windows our hide iconified (those shown then), which showing it again brings back.
        std::vector<xcb_window_t> hiddenWindows;
        // Of the process when it was admitted, so a signal never reaches a process that took its pid later.
        std::optional<ProcessStartTime> startTime;
        // The rank of the window it was named after; nothing once that window's facts changed, so it is named
        // again from its windows.
        std::optional<NamingRank> naming;
        // What started it, as /proc said when it was admitted: kept only for a program without an entry.
        std::vector<std::string> commandLine;
    };
    struct ObserverRecord {
        Pid pid = 0;
        std::shared_ptr<AXObserverCallback> callback;
        std::vector<std::pair<AXElement, std::string>> registrations;
    };
    struct WorkspaceObserverRecord {
        WorkspaceEvent event;
        std::shared_ptr<std::function<void(const WorkspaceNotification&)>> handler;
    };
    struct PendingLaunch {
        std::optional<Pid> pid;
        std::string bundleIdentifier;
        std::function<void(std::expected<RunningApplication, WorkspaceError>)> completion;
        TimerHandle deadline;
        // Watches whether the process ended before a window came.
        TimerHandle exitWatch;
    };
    // What one change of the world tells its observers, sent once the lock is released.
    struct Outbox {
        // False for the desktop's start, which nobody observes yet: its windows' and applications' news is
        // not made at all.
        bool heard = true;
        std::vector<std::pair<WorkspaceEvent, std::optional<RunningApplication>>> workspace;
        // (registered element, subject, notification)
        std::vector<std::tuple<AXElement, AXElement, std::string>> accessibility;
        // Title-bar points (window-server coordinates) of windows the window manager maximized.
        std::vector<Point> maximizes;
        std::vector<std::pair<std::function<void(std::expected<RunningApplication, WorkspaceError>)>,
                              std::expected<RunningApplication, WorkspaceError>>>
            completions;
    };

    State(std::unique_ptr<x11::X11Connection> connection, Services services);

    // Takes in the seed's reading of the root's state (its windows aside), and makes the hot keys. Main
    // thread.
    void begin(const x11::X11Seed::Reading& listing);
    // Takes in the seed's whole reading: `begin`, then `takeInWindows`. Main thread.
    void start(x11::X11Seed::Reading reading);
    // Takes in the seed's reading of the client list, starts the event reader, and tells those waiting for
    // the windows (`whenWindowsListed`). Main thread, after `begin`.
    void takeInWindows(x11::X11Seed::Reading reading);
    // The seed's windows' facts taken in once its reading ends, where the desktop was connected before.
    void startWhenRead(std::unique_ptr<x11::X11Seed> reading);
    void stop();

    // ---- Events
    // A batch's events with what they need from the server, read on the reader's thread after the last of
    // them, so every reading is at least as new as the events it answers. The main thread applies the batches
    // in the order they were read and never asks the server on their behalf: no reading it applies is older
    // than one applied before.
    struct BatchReads {
        x11::ChangeReads asked;
        x11::ChangeReading reading;
        // The windows the client list newly names, watched and then read (nothing for one gone).
        std::vector<xcb_window_t> added;
        std::vector<std::optional<x11::WindowFacts>> addedFacts;
        // Whether the client list's reading has been applied (a batch may hold several changes of it).
        bool relisted = false;
        // The root's work area, desktop count and monitors, read when the batch changed them.
        std::optional<std::optional<Rect>> workArea;
        std::optional<std::optional<std::uint32_t>> desktopCount;
        std::optional<std::vector<Display>> monitors;
        // Listed windows whose icons the batch changed, read again.
        std::vector<xcb_window_t> iconsChanged;
    };
    // Reader thread: what the batch changed, read; nothing when the main thread has nothing to do with it.
    std::optional<BatchReads> readFor(const x11::X11EventReader::Batch& events);
    // Reader thread: reads again the icons of the listed windows whose icon properties the batch changed (a
    // _NET_WM_ICON that keeps changing only once it settles: x11::X11IconSettling), and names those windows.
    std::vector<xcb_window_t> readChangedIcons(const x11::X11EventReader::Batch& events);
    // Main thread: tells the applications whose windows' icons changed.
    void tellIconsChanged(const std::vector<xcb_window_t>& windows);
    // Reader thread: reads the windows' icons and names those that have one.
    std::vector<xcb_window_t> readIcons(const std::vector<xcb_window_t>& windows);
    // The icon of the application's front window that has one. Any thread.
    std::optional<QImage> applicationIcon(std::string_view bundleIdentifier) const;
    // The batches read and not yet handled, in their order. The reader hands the main thread work for the
    // first of them only: the main thread takes every one waiting when it comes to them.
    struct ReadBatch {
        x11::X11EventReader::Batch events;
        BatchReads reads;
    };
    std::mutex readBatchesMutex;
    std::vector<ReadBatch> readBatches;
    // Reader thread: keeps the batch to be handled; gives the work the main thread is to be woken for, if
    // any.
    std::function<void()> keepForHandling(x11::X11EventReader::Batch events, BatchReads reads);
    // Main thread: handles every batch waiting, a window read by several of them applied once, from its
    // latest readings.
    void handleWaitingBatches();
    static void foldRereadWindows(std::vector<ReadBatch>& batches);
    // Main thread.
    void handle(const x11::X11EventReader::Batch& events, BatchReads& reads);
    void handle(const x11::X11Event& event, BatchReads& reads);
    // What an event changed, as both threads judge it.
    struct Change {
        enum class Kind { none, rootProperty, title, facts, destroyed, other } kind = Kind::none;
        xcb_window_t window = XCB_NONE; // the window, or the root property's atom
        x11::FactGroups groups{};       // of a facts change, what it can change
    };
    Change changeOf(const x11::X11Event& event) const;
    // A RandR event, or the root reconfigured by a change of its monitors: the screens changed.
    bool isScreenChange(const x11::X11Event& event) const;
    void syncClients(BatchReads& reads, Outbox& out);
    // Whether the batch's reading of the list read the window anew: a window made after every event of the
    // batch that names its id.
    static bool readAnew(const BatchReads& reads, xcb_window_t window);
    // Follows the listed windows in their order: the windows it did not follow yet, and those no longer
    // listed, which the caller adds and removes.
    std::pair<std::vector<xcb_window_t>, std::vector<xcb_window_t>> relist(std::vector<xcb_window_t> listed);
    // Takes in a reading of the window's facts in `groups`. `settled`: the window manager has had its
    // moment; the window is shown as it is, between the steps of a maximize change or not.
    void refreshWindow(xcb_window_t window, std::optional<x11::WindowFacts> reading, x11::FactGroups groups,
                       Outbox& out, bool settled = false);
    // A title read for a window; nothing when the window was gone.
    void applyTitle(xcb_window_t window, std::optional<std::optional<std::string>> title, Outbox& out);
    void syncActive(std::optional<xcb_window_t> now, Outbox& out);
    // Follows the windows, and each that counts in an application joins it. All are followed before any
    // joins, so a dialog listed before the window it is transient for joins that window's application at
    // once.
    void addClients(const std::vector<const x11::WindowFacts*>& added, Outbox& out);
    void removeClient(xcb_window_t window, Outbox& out);
    void deliver(Outbox out);
    // Takes in the batch's readings of the root's work area, desktop count and monitors.
    void applyScreenReads(BatchReads& reads);

    // ---- The world (under the mutex)
    // The application the window counts in, given the one the client windows give it (ClientWindows): one of
    // an application's own windows counts in it, unless it is this taskbar's; any other window in none.
    std::optional<Pid> memberOf(const x11::WindowFacts& facts, std::optional<Pid> application) const;
    // The same for the window as it is followed now; one not followed counts in its own process's.
    std::optional<Pid> memberOf(const x11::WindowFacts& facts) const;
    bool isOwnApplicationWindow(const x11::WindowFacts& facts) const { return memberOf(facts).has_value(); }
    // The window joins, or leaves, the application it counts in, and the observers are told.
    void join(const x11::WindowFacts& facts, Pid pid, Outbox& out);
    void leave(const x11::WindowFacts& facts, Pid pid, Outbox& out);
    // Windows another window's change moved (a dialog whose owner came, went or changed): each leaves the
    // application it counted in and joins the one it counts in now, keeping its place in the list.
    void moveWindows(const std::vector<x11::ClientWindows::Moved>& moved, Outbox& out);
    // Joins, the windows of the application's own process first, so an application is admitted from one of
    // its own windows and never from another process's dialog.
    void joinAll(std::vector<std::pair<const x11::WindowFacts*, Pid>> joining, Outbox& out);
    // The window-list entry of a followed window, owned by the application it counts in (`application`, where
    // the caller knows it).
    WindowListEntry listEntry(const x11::WindowFacts& facts) const;
    WindowListEntry listEntry(const x11::WindowFacts& facts, std::optional<Pid> application) const;
    Application* application(Pid pid);
    const Application* application(Pid pid) const;
    // The application's client windows front to back.
    std::vector<const x11::WindowFacts*> windowsOf(Pid pid) const;
    // Whether the server says the process owns a window of the application's and none of them is of a
    // client on another host: only then may the process be signalled for the application.
    bool ownsItsWindows(Pid pid) const;
    // Its front window that is shown on the current desktop (not iconified), as its main window.
    std::optional<xcb_window_t> frontWindowShownOf(Pid pid) const;
    // The window the application's reads name focused and main: the active window when it is one of the
    // application's; an application that is not active still has one, its front window shown. Under the
    // mutex.
    std::optional<xcb_window_t> focusedWindowOf(Pid pid) const;
    RunningApplication snapshot(const Application& application) const;
    // The window's facts as the server has them now, when the element still names a window of its process.
    // Without the lock.
    std::optional<x11::WindowFacts> elementWindow(const AXElement& element);
    // The application of `pid`, admitted when new, named after the window of its own that names it first
    // (`facts` when none); a known one is named again when a window that names it earlier joined.
    Application& admit(Pid pid, const x11::WindowFacts& facts, Outbox& out);
    // The process's own window that names its application first; `joining` when it has none.
    const x11::WindowFacts& namingWindow(Pid pid, const x11::WindowFacts& joining) const;
    // The application's bundle identifier, name and entry, as the window names them.
    void identify(Application& application, const x11::WindowFacts& facts, const x11::ProcessFacts& process);
    x11::ProcessFacts processFacts(Pid pid, const x11::WindowFacts& facts) const;
    // Names the application again when `candidate` (a window of its joining or changing) names it before the
    // one it was named after; when that makes it another application, the one before terminates and the new
    // one launches.
    void rename(Application& application, const x11::WindowFacts& candidate, Outbox& out);
    void windowCameBack(Application& application, Outbox& out);
    static AXElement windowElement(Pid application, const x11::WindowFacts& facts) {
        return AXElement(application, AXElement::Kind::window, facts.id);
    }
    std::optional<std::string> ownerName(const x11::WindowFacts& facts, std::optional<Pid> application) const;
    // Completes the launches the application's admission ends: those of its bundle, and those whose process
    // is its process or started it (a wrapper's program, which another entry may name).
    void completeLaunches(const Application& application, Outbox& out);
    bool descendsFrom(Pid pid, Pid ancestor) const;

    std::unique_ptr<x11::X11Connection> connection;
    Services services;
    Pid ownPid;
    Lifetime lifetime;
    std::unique_ptr<x11::X11EventReader> reader;
    // The client list as the reader last read it, sorted: the windows whose changes it reads. Reader thread.
    std::vector<xcb_window_t> readerListed;
    // Ids the list names that the server says are no windows a manager lists (the root, ids of no window, a
    // window's inner windows), sorted: not asked about again while the list names them, unless a window is
    // made with one. Reader thread.
    std::vector<xcb_window_t> readerRefused;
    // Windows made as the root's children since the list's last change, which its entries do not mean yet.
    // Reader thread.
    std::vector<xcb_window_t> readerMadeSinceListed;
    // Reader thread: the list read anew, front to back: its windows not followed yet are asked of the server,
    // and those it takes are watched and read; the list is left with the windows followed alone.
    void readListed(BatchReads& reads);
    // Open once the main loop runs, or the desktop stops (`stop`): the reader reads the first windows' icons
    // after, unless the desktop is stopping.
    void openIconGate(bool stop);
    std::mutex iconGateMutex;
    std::condition_variable iconGate;
    bool iconGateOpen = false;
    bool stopping = false;
    // Reader thread: the icon pixmap each listed window's WM_HINTS named when last read.
    std::map<xcb_window_t, xcb_pixmap_t> readerHintsPixmaps;
    // Reader thread: when windows whose _NET_WM_ICON keeps changing are read again, and whether the main
    // thread is to wake the reader when the first of them is due.
    x11::X11IconSettling iconSettling;
    bool iconsDueAsked = false;
    // Reader thread: has the main thread wake the reader, with our own message, once the first icon waiting
    // to settle is due: the reader waits for the server's events alone.
    void askForIconsDue(x11::X11IconSettling::Time now);
    // Main thread: that wake.
    TimerHandle iconsDueWake;
    // The listed windows' own icons, read on the reader's thread (the seed's at the start).
    x11::WindowIconStore icons;
    // Grabs on this connection, so their key events come with the rest.
    std::unique_ptr<x11::X11HotKeys> hotKeys;

    mutable std::mutex mutex;
    // Moved, under the mutex, by every change of what a window list shows: the clients' facts, their order,
    // the current desktop, the applications that name them, the active window. Read without the lock.
    std::atomic<std::uint64_t> windowListGeneration = 0;
    // Under the mutex, the window-list generation at the last change every application's read may answer
    // differently after (the current desktop, the desktops' count), and at each application's last change of
    // its own (its windows' facts, their order among themselves, the window it names focused, the
    // application itself): an application's kept read stays through the other applications' changes. An
    // application's entry outlives it, so a generation once answered for a pid is never answered again after
    // a change.
    std::uint64_t everyApplicationChanged = 0;
    std::map<Pid, std::uint64_t> applicationChanged;
    void changedWindowList() {
        everyApplicationChanged = windowListGeneration.fetch_add(1, std::memory_order_release) + 1;
    }
    // A change only the application's own reads answer; without one, a change of the list alone (a window of
    // no application restacked). The generation it moved to.
    std::uint64_t changedWindowsOf(std::optional<Pid> application) {
        const auto generation = windowListGeneration.fetch_add(1, std::memory_order_release) + 1;
        if (application)
            applicationChanged[*application] = generation;
        return generation;
    }
    // The applications the windows counted in before and count in now; each window's own answers changed.
    void changedWindowsOf(const std::vector<x11::ClientWindows::Moved>& moved) {
        for (const auto& move : moved) {
            changedWindowsOf(move.before);
            changedWindow(move.window);
        }
    }
    // Under the mutex, the generation at each followed window's last change of what a read of it answers, and
    // the same by generation, so an application's windows changed since a generation are found without
    // walking all its windows. A window made or followed again is a change of its own, so a window that
    // reuses a gone one's id is never answered as the gone one was.
    std::unordered_map<xcb_window_t, std::uint64_t> windowChanged;
    std::map<std::uint64_t, xcb_window_t> windowChanges;
    // A change of the window's own answers, in the application it counts in.
    void changedWindow(xcb_window_t window) {
        const auto generation = changedWindowsOf(clients.applicationOf(window));
        const auto [at, made] = windowChanged.try_emplace(window, generation);
        if (!made) {
            windowChanges.erase(at->second);
            at->second = generation;
        }
        windowChanges.emplace(generation, window);
    }
    void forgetWindowChanges(xcb_window_t window) {
        if (const auto at = windowChanged.find(window); at != windowChanged.end()) {
            windowChanges.erase(at->second);
            windowChanged.erase(at);
        }
    }
    // Under the mutex, the windows gone by the generation they went at: the latest thousand, and the
    // generation of the last one let go, before which nothing can be told.
    static constexpr std::size_t kGoneWindowsKept = 1024;
    std::map<std::uint64_t, xcb_window_t> goneWindows;
    std::uint64_t goneWindowsForgottenThrough = 0;
    void gone(xcb_window_t window, std::uint64_t generation) {
        goneWindows.emplace(generation, window);
        while (goneWindows.size() > kGoneWindowsKept) {
            goneWindowsForgottenThrough = goneWindows.begin()->first;
            goneWindows.erase(goneWindows.begin());
        }
    }
    std::optional<std::vector<AXElement>> windowsChangedSince(Pid pid, std::uint64_t since) const {
        std::lock_guard lock(mutex);
        if (everyApplicationChanged > since)
            return std::nullopt;
        std::vector<AXElement> changed;
        for (auto at = windowChanges.upper_bound(since); at != windowChanges.end(); ++at) {
            if (const auto* facts = clients.findIn(pid, at->second))
                changed.push_back(windowElement(pid, *facts));
        }
        return changed;
    }
    std::uint64_t windowsGenerationOf(Pid pid) const {
        std::lock_guard lock(mutex);
        const auto own = applicationChanged.find(pid);
        return std::max(everyApplicationChanged, own == applicationChanged.end() ? 0 : own->second);
    }
    // Every client window the window manager lists, and its front-to-back order.
    x11::ClientWindows clients;
    // Windows shown as they were while the window manager is between the steps of a maximize change, each
    // with its latest reading and the deadline after which it is shown as that reading has it.
    struct HeldWindow {
        x11::WindowFacts latest;
        TimerHandle deadline;
    };
    std::map<xcb_window_t, HeldWindow> maximizeSteps;
    // Frames we wrote, as the server answered right after the write: a read of the window answers them until
    // the events bring the same frame, or for a second at most, so a write is checked against the server's
    // answer and never against events not yet read.
    struct WrittenFrame {
        Rect frame;
        std::chrono::steady_clock::time_point until;
    };
    std::map<xcb_window_t, WrittenFrame> writtenFrames;
    std::optional<xcb_window_t> active;
    // The window we last asked the window manager to activate, until the events bring it as the active window
    // or a second has passed: the stacking and the active window the events left lag behind the request.
    struct AskedActivation {
        xcb_window_t window = XCB_NONE;
        std::chrono::steady_clock::time_point until;
    };
    std::optional<AskedActivation> askedActivation;
    // Asks the window manager to activate the window, and records that it was asked. Without the lock.
    void activate(xcb_window_t window);
    // The application's window we asked to activate a moment ago and the events do not name active yet: the
    // application's most recent window, whatever the stacking read before still says. Under the mutex.
    std::optional<xcb_window_t> activationAskedOf(Pid pid) const;
    std::optional<std::uint32_t> currentDesktop;
    // The root's facts the displays and Spaces answer from, kept current by the events like the windows', so
    // an observer of a Space change never waits for the server on the main thread.
    std::optional<Rect> workArea;
    std::optional<std::uint32_t> desktopCount;
    std::vector<Display> monitors;
    // Main thread: while a batch is handled its Space changes are held, and told once after it, together
    // with those of every batch handled before the telling (a window flipping in and out of full screen many
    // times a second switches Spaces a few times a second, not once a flip).
    static constexpr std::chrono::milliseconds kSpaceSwitchSpacing{100};
    void tellSpaceSwitch();
    bool handlingBatch = false;
    bool batchSwitchedSpaces = false;
    TimerHandle spaceSwitchTelling;
    std::chrono::steady_clock::time_point lastSpaceSwitchTold;
    std::map<Pid, Application> applications;
    std::function<void(Point)> maximizeObserver;
    std::function<void(const std::string&)> iconObserver;
    std::uint64_t nextInstance = 1;
    std::map<std::uint64_t, ObserverRecord> observers;
    std::uint64_t nextObserver = 1;
    std::map<std::uint64_t, WorkspaceObserverRecord> workspaceObservers;
    std::uint64_t nextWorkspaceObserver = 1;
    std::vector<std::shared_ptr<PendingLaunch>> launches;
    // Keys typed for applications (X11Desktop+Keys.cpp), made on first use, under their own lock.
    struct PostedKeys;
    std::mutex keysMutex;
    std::shared_ptr<PostedKeys> keys;
    PostedKeys& postedKeys();
    // Whether the window the window manager has active is one of the process's, waiting briefly for it.
    bool focusedOn(Pid pid);
    // The seed's reading of the processes, used by the applications it admits and then let go.
    std::map<Pid, x11::ProcessFacts> seededProcesses;
    // Main thread: whether the first reading's windows are in, and who waits for them until they are.
    bool windowsListed = false;
    std::vector<std::function<void()>> windowsListedWaiters;
    // The seed still reading the windows' facts on the connection above, let go once they are taken in.
    // After the connection, so it is gone (its threads ended) before the connection is.
    std::unique_ptr<x11::X11Seed> seed;
};

class X11Desktop::AccessibilityService final : public Accessibility {
public:
    explicit AccessibilityService(State& state) : state_(state) {}

    bool isProcessTrusted() const override { return true; }
    bool isProcessTrustedWithOptions(bool) override { return true; }
    bool answersTrustWithoutWaiting() const override { return true; }
    AXElement createApplication(Pid pid) const override {
        return AXElement(pid, AXElement::Kind::application);
    }
    std::expected<AXValue, AXError> copyAttributeValue(const AXElement& element,
                                                       std::string_view attribute) override;
    std::vector<std::expected<AXValue, AXError>>
    copyMultipleAttributeValues(const AXElement& element,
                                std::span<const std::string_view> attributes) override;
    AXError setAttributeValue(const AXElement& element, std::string_view attribute,
                              const AXValue& value) override;
    std::expected<bool, AXError> isAttributeSettable(const AXElement& element,
                                                     std::string_view attribute) override;
    AXError performAction(const AXElement& element, std::string_view action) override;
    bool hasWindowNumberFunction() const override { return true; }
    std::expected<WindowNumber, AXError> windowNumber(const AXElement& element) override;
    std::expected<std::unique_ptr<AXObserver>, AXError> createObserver(Pid pid,
                                                                       AXObserverCallback callback) override;
    // An application and the windows it lists are answered from the facts its windows' events keep current;
    // only a window the client list does not name yet is asked of the server, and the list names none such.
    bool answersWithoutWaiting(Pid) const override { return true; }
    // Those facts move the application's generation whenever they change, the active window included.
    std::optional<std::uint64_t> windowsGeneration(Pid pid) const override {
        return state_.windowsGenerationOf(pid);
    }
    // Each window's own changes are stamped with the generation they moved to.
    std::optional<std::vector<AXElement>> windowsChangedSince(Pid pid, std::uint64_t since) const override {
        return state_.windowsChangedSince(pid, since);
    }

private:
    std::expected<AXValue, AXError> readApplication(const AXElement& element, std::string_view attribute);
    // Takes the maximize away (or gives it back: the directions `facts` had) and waits, at most a tenth of a
    // second, until the window manager has done so.
    void leaveMaximized(xcb_window_t window);
    void maximizeAgain(const x11::WindowFacts& facts);
    void awaitMaximizeChange(xcb_window_t window, bool maximized);
    // Before a window of an application our hide hid is brought forward: shows the application's hidden
    // windows, and waits, briefly, until the window manager has them back.
    void showHiddenApplication(const AXElement& window);
    // Waits, briefly, until the server has the window's frame where it was asked to go (or the window manager
    // has settled it elsewhere), and has reads of the window answer that frame until its events catch up. The
    // frame the server has then; nothing when the window could not be read.
    std::optional<Rect> awaitFrameWrite(xcb_window_t window, std::optional<Point> origin,
                                        std::optional<Size> size);

    State& state_;
};

// Holds the state weakly, so an observer that outlives the desktop is merely inert.
class X11Desktop::Observer final : public AXObserver {
public:
    Observer(std::weak_ptr<State> state, std::uint64_t id, Pid pid)
        : state_(std::move(state)), id_(id), pid_(pid) {}
    ~Observer() override;

    Pid pid() const override { return pid_; }
    AXError addNotification(const AXElement& element, std::string_view notification) override;
    AXError removeNotification(const AXElement& element, std::string_view notification) override;

private:
    std::weak_ptr<State> state_;
    std::uint64_t id_;
    Pid pid_;
};

class X11Desktop::WindowServerService final : public WindowServer {
public:
    explicit WindowServerService(State& state) : state_(state) {}

    std::optional<std::vector<WindowListEntry>> copyWindowList(std::uint32_t options,
                                                               WindowNumber relativeToWindow) override;
    std::optional<std::vector<WindowListEntry>> copyWindowListOfProcess(Pid owner) override;
    std::optional<std::vector<WindowListNumber>> copyWindowNumbers(std::uint32_t options,
                                                                   WindowNumber relativeToWindow) override;
    // A key is made for a key this keyboard has, when the server can type (XTEST); it is typed into the
    // application's window once that has the focus, and never into another program's (X11Desktop+Keys.cpp).
    std::optional<KeyboardEvent> createKeyboardEvent(std::uint16_t virtualKey, bool keyDown) override;
    void postKeyboardEvent(Pid pid, const KeyboardEvent& event) override;
    // The private focus route does not exist here: callers fall back to Accessibility.
    bool hasFocusFunction(FocusFunction) const override { return false; }
    std::expected<ProcessSerialNumber, std::int32_t> processForPID(Pid) override;
    void setFrontProcessWithOptions(const ProcessSerialNumber&, WindowNumber, std::uint32_t) override {}
    void postEventRecordTo(const ProcessSerialNumber&, const EventRecord&) override {}
    // Every list is made from the facts the event reader keeps current: no request goes to the server.
    bool answersWithoutWaiting() const override { return true; }
    std::optional<std::uint64_t> windowListGeneration() const override {
        return state_.windowListGeneration.load(std::memory_order_acquire);
    }
    // From the windows' change stamps and the windows gone: what lists a window (its facts, whether it is
    // listed, the application it counts in) stamps it, and the current desktop moves every window.
    std::optional<ProcessWindowListChanges> windowListOfProcessChangedSince(Pid owner,
                                                                            std::uint64_t since) override;

private:
    // The listed windows the options select, in the server's current stacking order, as the reader last read
    // each; with the state's lock held.
    std::vector<const x11::WindowFacts*> select(std::uint32_t options, WindowNumber relativeTo) const;

    State& state_;
};

class X11Desktop::WorkspaceService final : public Workspace {
public:
    explicit WorkspaceService(State& state) : state_(state) {}

    std::vector<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> runningApplication(Pid pid) const override;
    std::vector<RunningApplication> runningApplications(std::string_view bundleIdentifier) const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    std::optional<Pid> frontmostPid() const override;
    bool hide(const RunningApplication& application) override;
    bool unhide(const RunningApplication& application) override;
    bool terminate(const RunningApplication& application) override;
    bool forceTerminate(const RunningApplication& application) override;
    bool activate(const RunningApplication& application, unsigned options) override;
    // The "new-window" action of the application's desktop entry, run on the main thread.
    bool openNewWindowByCommand(const RunningApplication& application) override;
    // The command line of a program without a desktop entry.
    std::vector<std::string> launchCommand(const RunningApplication& application) const override;
    void openApplication(
        const std::filesystem::path& bundleURL, const OpenConfiguration& configuration,
        std::function<void(std::expected<RunningApplication, WorkspaceError>)> completion) override;
    std::optional<std::filesystem::path> urlForApplication(std::string_view bundleIdentifier) const override;
    std::vector<std::filesystem::path> urlsForApplications(std::string_view bundleIdentifier) const override;
    std::optional<PropertyDictionary> infoDictionary(const std::filesystem::path& bundleURL) const override;
    std::optional<PropertyDictionary>
    localizedInfoDictionary(const std::filesystem::path& bundleURL) const override;
    WorkspaceObservation observe(WorkspaceEvent event,
                                 std::function<void(const WorkspaceNotification&)> handler) override;
    // Shows the windows our hide hid, when the application is hidden: showing one of its windows shows the
    // application, every window of it that the hide took, `front` last. The windows shown, in the order
    // they were asked back.
    std::vector<xcb_window_t> unhideApplicationOf(Pid pid, std::optional<xcb_window_t> front);

private:
    // The application of the active window; with the state's lock held.
    const State::Application* frontmost() const;
    // The windows of that launch, front to back; nothing once it has gone.
    std::optional<std::vector<xcb_window_t>> windowsOfLive(const RunningApplication& application) const;
    // Records that we hid or showed the application and tells the observers, once per change.
    void markHidden(Pid pid, bool hidden);
    // Brings back the windows the hide took, back to front and `front` (when one of them) last: the window
    // manager raises and focuses each one it brings back, so the last ends in front, as the front one was
    // before the hide. Those brought back, in that order; nothing when the launch has gone.
    std::optional<std::vector<xcb_window_t>> restoreHidden(const RunningApplication& application,
                                                           std::optional<xcb_window_t> front);

    State& state_;
};

class X11Desktop::DisplaysService final : public Displays {
public:
    explicit DisplaysService(State& state) : state_(state) {}

    std::vector<Display> displays() const override;
    // The EWMH desktops are the Spaces (X11SpaceRules). There is no Space of our own to make: the panels are
    // on every desktop through the window manager instead.
    bool hasSpaceFunction(SpaceFunction function) const override;
    std::optional<std::uint32_t> mainConnectionID() override;
    std::optional<PropertyArray> copySpacesForWindows(int mask,
                                                      const std::vector<WindowNumber>& windows) override;
    std::optional<PropertyArray> copyManagedDisplaySpaces() override;
    SpaceID spaceCreate(int, int) override { return 0; }
    void spaceDestroy(SpaceID) override {}
    void spaceSetAbsoluteLevel(SpaceID, int) override {}
    void showSpaces(const std::vector<SpaceID>&) override {}
    void hideSpaces(const std::vector<SpaceID>&) override {}
    void spaceAddWindowsAndRemoveFromSpaces(SpaceID, const std::vector<WindowNumber>&, int) override {}
    // Joining every Space puts one of our own windows on every desktop.
    void setOwnWindowCollectionBehavior(WindowNumber window, int behavior) override;

private:
    State& state_;
};

} // namespace wrenfold::platform
