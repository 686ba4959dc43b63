#pragma once

// The simulated desktop's state and the rules that change it. Private to the SimDesktop*.cpp files.

#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "platform/sim/SimDesktop.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wrenfold::platform {

// Every member function expects `mutex` to be held by its caller, unless it says otherwise.
struct SimDesktop::World : std::enable_shared_from_this<SimDesktop::World> {
    World(Clock& clock, Scheduler& scheduler, Pid currentPid);

    using Answer = std::expected<AXValue, AXError>;

    struct DisplayRecord {
        DisplayID id = 0;
        std::string uuid;
        Rect frame;
        Rect visibleFrame;
        bool isBuiltin = false;
        double backingScaleFactor = 1;
        std::vector<SpaceID> spaces; // in order
        SpaceID current = 0;
    };
    struct SpaceRecord {
        SpaceID id = 0;
        DisplayID display = 0; // 0: a Space made through spaceCreate (the overlay), on no display
        bool fullscreen = false;
        bool shown = true; // overlay Spaces only
        int level = 0;
        SpaceID returnSpace = 0; // full-screen Spaces: where the window came from
    };
    struct ProcessRecord {
        ProcessStartTime startTime;
        bool alive = true;
        std::uint32_t serial = 0; // the low word of its serial number
    };
    struct ApplicationRecord {
        RunningApplication info;
        TimeInterval latency = 0;
        bool hung = false;
        bool ignoresTerminate = false;
        std::vector<std::string> commandLine;
        std::uint64_t focused = 0; // the focused window's serial, 0: none
    };
    // The flags sit together after the number, and the snap-back frame's flag with them: a desktop of
    // thousands of windows holds one of these each, and so it fits an allocation a fifth smaller.
    struct WindowRecord {
        std::uint64_t serial = 0; // the element identity; never reused
        WindowNumber number = 0;
        bool fullScreen = false;
        bool selectedTab = true;
        bool lingering = false; // closed, but still in the window-server list
        bool hasOwnFrame = false;
        WindowSpec desc; // title, frame, role, buttons, ... as they are now
        std::vector<SpaceID> spaces;
        Rect frameBeforeFullScreen;
        std::uint64_t tabGroup = 0; // 0: untabbed
        // With hasOwnFrame: the frame the application gave the window before the first Accessibility write
        // since (snap-back).
        Rect ownFrame;
    };
    struct CustomElementRecord {
        Pid owner = 0;
        std::map<std::string, AXValue, std::less<>> attributes;
    };
    // The notifications an element is registered for, one bit each of `kSupportedNotifications`.
    using NotificationBits = std::uint8_t;
    struct ObserverRecord {
        Pid pid = 0;
        AXObserverCallback callback;
        // Each element registered on, once, with the notifications it is registered for: every window of a
        // desktop of thousands is registered for several, and an entry for each took five times the memory.
        std::vector<std::pair<AXElement, NotificationBits>> registrations;
        bool isRegistered(const AXElement& element, std::string_view notification) const;
    };
    // Every notification an element may be registered for, applications' and windows' alike.
    static const std::array<std::string_view, 8> kSupportedNotifications;
    static NotificationBits notificationBit(std::string_view notification);
    struct WorkspaceObserverRecord {
        WorkspaceEvent event;
        std::function<void(const WorkspaceNotification&)> handler;
    };

    // ---- Time and delivery
    // Runs `work` on the main thread after `delay` through the scheduler; work scheduled this way dies with
    // the world. Called with the lock held; `work` runs without it.
    void later(TimeInterval delay, std::function<void(World&)> work);
    void postWorkspace(WorkspaceEvent event, std::optional<RunningApplication> application);
    // Sends an Accessibility notification from `source` (the element observers registered on) about
    // `subject`, after the application's latency, to the observers registered for it now.
    void notify(const AXElement& source, std::string_view name, const AXElement& subject);
    void notifyWindow(const WindowRecord& window, std::string_view name);

    // The lock of anything that may change the world: letting it go moves the window-list generation, so a
    // capture taken before the change is never handed back for one after it. Every entry point that changes
    // the world takes this one (a change that leaves the lists as they were only costs a capture).
    class ChangeLock {
    public:
        explicit ChangeLock(World& world) : world_(world), lock_(world.mutex) {}
        ~ChangeLock() {
            world_.changed(world_.windowListGeneration.fetch_add(1, std::memory_order_release) + 1, window_);
        }
        ChangeLock(const ChangeLock&) = delete;
        ChangeLock& operator=(const ChangeLock&) = delete;
        // The change moves no Accessibility answer of any window but this one's (the lists and the focused
        // window aside); otherwise every window's may have moved.
        void onlyOf(std::uint64_t serial) { window_ = serial; }

    private:
        World& world_;
        std::lock_guard<std::mutex> lock_;
        std::optional<std::uint64_t> window_;
    };

    // Takes the lock and applies `change` to the open window with that number, if there is one: a change of
    // that window alone, unless it is a tab, whose group shares its frame.
    template <class Change> void changeWindow(WindowNumber number, Change&& change) {
        ChangeLock lock(*this);
        if (auto* window = windowByNumber(number)) {
            if (window->tabGroup == 0)
                lock.onlyOf(window->serial);
            change(*window);
        }
    }

    // ---- What changed since a generation (Accessibility::windowsChangedSince)
    // The generation of the last change that may have moved every window's answers, and of each window's own
    // last change, also by generation.
    std::uint64_t everyWindowChanged = 0;
    std::unordered_map<std::uint64_t, std::uint64_t> windowChanged;
    std::map<std::uint64_t, std::uint64_t> windowChanges;
    void changed(std::uint64_t generation, std::optional<std::uint64_t> window);
    void forgetWindowChanges(std::uint64_t serial);
    // The numbers of the windows erased, by the generation the change that erased them moved to: the latest
    // thousand, and the generation of the last one let go, before which nothing can be told.
    static constexpr std::size_t kGoneWindowsKept = 1024;
    std::map<std::uint64_t, WindowNumber> goneWindows;
    std::uint64_t goneWindowsForgottenThrough = 0;
    std::optional<ProcessWindowListChanges> windowListOfProcessChangedSince(Pid owner, std::uint64_t since);
    // Nothing when every window of the process is to be read: a change of them all since, or faults, a hang
    // or a latency that make its answers other than its windows' state.
    std::optional<std::vector<AXElement>> windowsChangedSince(Pid pid, std::uint64_t since);

    // ---- Accessibility messages
    // One message: looks up the application, applies faults, latency and the element's time-out, records it,
    // and computes the answer with `answer`. Takes the lock itself and waits out the reply without it.
    Answer exchange(const AXElement& element, AXCall call, std::string_view name,
                    const std::function<Answer()>& answer);
    // One message naming several attributes, actions or notifications: each name meets its own faults and
    // time-out and is recorded as a message of `call` of its own, but the caller waits once, for the slowest
    // answer, and it counts as one call.
    std::vector<Answer> exchange(const AXElement& element, AXCall call,
                                 std::span<const std::string_view> names,
                                 const std::function<Answer(std::string_view)>& answer);
    std::optional<AXFault> takeFault(AXCall call, const AXElement& element, std::string_view name);
    // A message as the log keeps it, its name as an index into `messageNames`: a desktop of thousands of
    // windows keeps tens of thousands of counts and its last 10,000 messages, and a copy of the name in each
    // took most of their memory.
    struct LoggedMessage {
        TimeInterval at = 0;
        Pid pid = 0;
        AXCall call = AXCall::copyAttributeValue;
        AXElement element;
        std::uint32_t name = 0;
        float timeout = 0;
        AXError result = AXError::success;
    };
    // The index of `name` in `messageNames`, added the first time a message carries it.
    std::uint32_t messageName(std::string_view name);
    // The key of a message's count by process, call and name.
    static std::uint64_t messageCountKey(Pid pid, AXCall call, std::uint32_t name);
    void record(const LoggedMessage& message);

    // ---- Lookups
    ApplicationRecord* application(Pid pid);
    const ApplicationRecord* application(Pid pid) const;
    WindowRecord* windowByNumber(WindowNumber number); // open windows only
    WindowRecord* windowBySerial(std::uint64_t serial);
    WindowRecord* windowOf(const AXElement& element); // open windows only
    DisplayRecord* display(DisplayID id);
    SpaceRecord* space(SpaceID id);
    DisplayRecord* displayOf(const Rect& frame);
    DisplayRecord* displayOf(const WindowRecord& window);
    AXElement applicationElement(Pid pid) const { return AXElement(pid, AXElement::Kind::application); }
    AXElement elementOf(const WindowRecord& window) const;
    AXElement buttonOf(const WindowRecord& window, Button button) const;
    bool hasButton(const WindowRecord& window, Button button) const;

    // ---- Derived state
    bool isOnCurrentSpace(const WindowRecord& window) const;
    bool isOnScreen(const WindowRecord& window) const;
    // Listed under the application's "AXWindows".
    bool isListedByAccessibility(const WindowRecord& window) const;
    std::vector<WindowRecord*> accessibilityWindows(Pid pid);
    // The serials of one application's windows (open and lingering), front to back.
    const std::vector<std::uint64_t>& windowsOwnedBy(Pid pid);
    RunningApplication snapshot(const ApplicationRecord& application) const;
    WindowState state(const WindowRecord& window) const;
    // What the window list says of a window, read under the lock.
    WindowListEntry windowListEntry(const WindowRecord& window) const;

    // ---- Changes (each sends the notifications the real desktop sends)
    Pid startProcess(std::optional<Pid> pid);
    void endProcess(Pid pid);
    Pid launch(const ApplicationSpec& desc);
    void terminate(Pid pid);
    // A closed window's element never sends again: every observer's registrations on it go, so that long
    // runs of opening and closing stay flat in memory.
    void forgetRegistrations(std::uint64_t windowSerial);
    // Removes a window for good: its record, its place in the order, its number and its registrations.
    void eraseWindow(std::uint64_t serial);
    void setHidden(Pid pid, bool hidden);
    void activate(Pid pid, bool allWindows);
    // After the active application went away or hid: the application of the frontmost visible window becomes
    // active, or none.
    void activateNext();
    void setFocused(ApplicationRecord& application, std::uint64_t serial);
    // The application's frontmost window that can take focus, other than `except`.
    std::uint64_t nextFocusCandidate(Pid pid, std::uint64_t except);

    WindowNumber openWindow(WindowSpec desc);
    void closeWindow(WindowRecord& window, const CloseOptions& options);
    void setMinimized(WindowRecord& window, bool minimized);
    void setTitle(WindowRecord& window, std::optional<std::string> title);
    void setFrame(WindowRecord& window, Rect frame);
    // A frame was written through Accessibility; `before` is the frame the window had
    // (SimDesktop+FrameResponses).
    void respondToFrameWrite(WindowRecord& window, Rect before);
    void raise(WindowRecord& window);
    void selectTab(WindowRecord& window);
    void setFullScreen(WindowRecord& window, bool fullScreen);
    std::vector<WindowRecord*> tabsOf(const WindowRecord& window);

    static Rect belowMenuBar(const Rect& frame);
    DisplayID addDisplay(DisplaySpec desc);
    void removeDisplay(DisplayID id);
    SpaceID addSpace(DisplayID display, bool fullscreen, std::optional<std::size_t> position);
    void removeSpace(SpaceID id);
    void switchToSpace(SpaceID id);
    void openInstalled(const std::filesystem::path& bundleURL, const OpenConfiguration& configuration,
                       std::function<void(std::expected<RunningApplication, WorkspaceError>)> completion);

    // ---- Accessibility answers (no faults, no latency)
    Answer readCustomAttribute(const AXElement& element, std::string_view attribute);
    Answer readAttribute(const AXElement& element, std::string_view attribute);
    Answer writeAttribute(const AXElement& element, std::string_view attribute, const AXValue& value);
    Answer attributeSettable(const AXElement& element, std::string_view attribute);
    Answer perform(const AXElement& element, std::string_view action);
    Answer addRegistration(std::uint64_t observer, const AXElement& element, std::string_view notification);

    // ---- Window server
    // Every listed window as the window server orders them: those on screen by layer and order, then the
    // others.
    std::vector<const WindowRecord*> frontToBack() const;
    // `serials` (a part of `zOrder`, in its order) as frontToBack() orders them.
    std::vector<const WindowRecord*> frontToBack(const std::vector<std::uint64_t>& serials) const;
    // The same order with whether each window is on screen, as the order was worked out with.
    struct ListedRecord {
        const WindowRecord* window;
        bool onScreen;
    };
    std::vector<ListedRecord> listedFrontToBack(const std::vector<std::uint64_t>& serials) const;
    // The windows a capture with these options lists, in its order; counts the capture and may fail it.
    std::optional<std::vector<const WindowRecord*>> selectWindowList(std::uint32_t options,
                                                                     WindowNumber relativeTo);
    std::optional<std::vector<WindowListEntry>> captureWindowList(std::uint32_t options,
                                                                  WindowNumber relativeTo);
    // One application's windows as captureWindowList(optionAll) lists them.
    std::optional<std::vector<WindowListEntry>> captureProcessWindowList(Pid owner);
    // Counts down a failure set by failWindowListCaptures(); true when this capture fails.
    bool takeCaptureFailure();
    ApplicationRecord* applicationOf(const ProcessSerialNumber& process);

    std::mutex mutex;
    // Moved by every ChangeLock; read without the lock (WindowServer::windowListGeneration).
    std::atomic<std::uint64_t> windowListGeneration = 0;
    Clock& clock;
    Scheduler& scheduler;
    const Pid currentPid;
    // The moment the simulated machine booted, fixed when the world is made: stepping the wall clock later
    // does not move it, as on a real machine.
    const std::int64_t bootTime;

    std::vector<DisplayRecord> displays; // the main display first
    std::map<SpaceID, SpaceRecord> spaces;
    // The taskbar's own windows are real windows the world does not list; each is on every Space of every
    // display unless it was moved into a Space of its own or a test took it off some.
    std::map<WindowNumber, std::vector<SpaceID>> ownWindowSpaces;
    std::set<SpaceFunction> missingSpaceFunctions;
    DisplayID nextDisplay = 1;
    SpaceID nextSpace = 1;

    std::map<Pid, ProcessRecord> processes; // the latest process of each pid
    Pid nextPid = 401;
    std::uint32_t nextProcessSerial = 1;

    std::vector<ApplicationRecord> applications; // running ones, in launch order
    // Where each running application's record sits in `applications`.
    std::unordered_map<Pid, std::size_t> applicationIndex;
    Pid activePid = 0;
    std::uint64_t nextInstance = 1;
    // Installed copies by bundle URL, and each bundle identifier's URLs in the order installed, so that
    // looking a copy up (which every name and icon lookup does) does not walk every installed application.
    struct InstalledApplications {
        void install(InstalledApplication application);
        const InstalledApplication* find(const std::filesystem::path& bundleURL) const;
        const std::vector<std::filesystem::path>& urls(std::string_view bundleIdentifier) const;

    private:
        std::unordered_map<std::filesystem::path, InstalledApplication> byURL_;
        std::map<std::string, std::vector<std::filesystem::path>, std::less<>> urlsByBundle_;
    };
    InstalledApplications installed;

    std::map<std::uint64_t, WindowRecord> windows; // open and lingering windows by serial
    std::vector<std::uint64_t> zOrder;             // the same windows, front to back within their layers
    // The serials of `windows` by number (a closed window lingering in the list may share its number).
    std::unordered_multimap<WindowNumber, std::uint64_t> serialsByNumber;
    // `zOrder` split by owner, rebuilt when `zOrder` is found changed, so that reading one application's
    // windows does not walk every window of the desktop.
    std::vector<std::uint64_t> zOrderByOwnerSource;
    std::unordered_map<Pid, std::vector<std::uint64_t>> zOrderByOwner;
    WindowNumber nextNumber = 101;
    std::uint64_t nextSerial = 1;

    bool trusted = true;
    std::size_t trustPrompts = 0;
    bool windowNumberFunction = true;
    TimeInterval defaultTimeout = 6.0;
    std::map<FaultID, AXFault> faults;
    std::map<FaultID, NotificationDrop> drops;
    FaultID nextFault = 1;
    std::deque<LoggedMessage> messages; // the most recent ones, once kept
    bool keepsMessages = false;
    std::vector<std::string> messageNames;
    std::map<std::string, std::uint32_t, std::less<>> messageNameIndex;
    std::map<Pid, std::size_t> messageCounts;
    std::map<Pid, std::size_t> callCounts;
    std::unordered_map<std::uint64_t, std::size_t> messageCountsByName; // by messageCountKey
    std::map<std::uint64_t, CustomElementRecord> customElements;        // Kind::other elements by object
    std::uint64_t nextCustomElement = 1;
    std::map<Pid, std::vector<AXElement>> applicationChildren; // replaces the windows under "AXChildren"
    std::map<std::uint64_t, ObserverRecord> observers;
    std::uint64_t nextObserver = 1;

    int captureFailures = 0;
    std::size_t windowListCaptures = 0;
    std::map<WindowNumber, std::size_t> windowSpacesReads; // by the window asked about
    std::set<FocusFunction> missingFocusFunctions;
    bool eventSource = true;
    std::vector<PostedKeyboardEvent> keyboardEvents;
    std::vector<FrontProcessRequest> frontProcessRequests;
    std::vector<PostedEventRecord> eventRecords;

    std::map<std::uint64_t, WorkspaceObserverRecord> workspaceObservers;
    // What the taskbar last set for its own process; none until it sets one.
    std::optional<ActivationPolicy> ownActivationPolicy;
    std::uint64_t nextWorkspaceObserver = 1;

    std::map<std::uint64_t, TimerHandle> timers;
    std::uint64_t nextTimer = 1;
};

} // namespace wrenfold::platform
