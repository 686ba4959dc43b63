#pragma once

#include "platform/Accessibility.h"
#include "platform/Displays.h"
#include "platform/Geometry.h"
#include "platform/Processes.h"
#include "platform/PropertyValue.h"
#include "platform/Time.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold::platform {

class Clock;
class Scheduler;

// The simulated desktop: displays with their Spaces, processes, running and installed applications, and
// windows with their frames, titles, z-order, focus and Spaces. It serves the window server, Accessibility,
// workspace, display and process interfaces over that one world, and behaves as the real desktop does:
// pressing a minimize button minimizes the window and notifies after the application's latency, a hung
// application's messages time out, an element of a closed window answers invalidUIElement.
//
// Thread-safe: one mutex guards the world, so reads may come from worker queues while the main thread
// changes it. Notifications and completions are delivered on the main thread through the scheduler; reply
// latencies and time-outs are waited out on the clock (a virtual clock's sleep advances it). Builder calls
// that name a window, display, Space or pid that does not exist do nothing. Until a display is added, every
// window counts as on the current Space.
class SimDesktop {
public:
    // `currentPid` is the process the taskbar itself runs as; it is alive from the start.
    SimDesktop(Clock& clock, Scheduler& scheduler, Pid currentPid = 90);
    ~SimDesktop();
    SimDesktop(const SimDesktop&) = delete;
    SimDesktop& operator=(const SimDesktop&) = delete;

    // ---- The services over this world
    Accessibility& accessibility();
    WindowServer& windowServer();
    Workspace& workspace();
    Displays& displays();
    Processes& processes();

    // ---- Displays and Spaces
    struct DisplaySpec {
        std::string uuid{};                 // made up when empty
        Rect frame{0, 0, 1440, 900};        // window-server coordinates
        std::optional<Rect> visibleFrame{}; // the frame less a 25-point menu bar when absent
        bool isBuiltin = false;
        double backingScaleFactor = 1;
    };
    // The first display added is the main one. A display starts with one user Space, its current one.
    // Posts screenParametersDidChange.
    DisplayID addDisplay(DisplaySpec desc);
    // Its Spaces go with it; their windows move to the main display's current Space.
    void removeDisplay(DisplayID display);
    void setDisplayFrame(DisplayID display, Rect frame, std::optional<Rect> visibleFrame = {});
    // Appends a Space to the display's order.
    SpaceID addSpace(DisplayID display, bool fullscreen = false);
    // The display's current Space moves to its first remaining one; the Space's windows move there too.
    void removeSpace(SpaceID space);
    // Makes the Space current on its display; posts activeSpaceDidChange when that changed.
    void switchToSpace(SpaceID space);
    std::vector<SpaceID> spaces(DisplayID display) const;
    std::optional<SpaceID> currentSpace(DisplayID display) const;
    std::optional<DisplayID> mainDisplay() const;
    // A number the world does not list names one of the taskbar's own windows.
    void setWindowSpaces(WindowNumber window, std::vector<SpaceID> spaces);
    // Empty for a window on every Space.
    std::vector<SpaceID> windowSpaces(WindowNumber window) const;
    void setSpaceFunctionAvailable(SpaceFunction function, bool available);

    // ---- Processes and applications
    // A process without an application. `pid` may name an exited process's pid: it is reused under a new
    // start time. Returns the pid.
    Pid startProcess(std::optional<Pid> pid = {});
    // The process exits; its application, when it has one, terminates with it.
    void endProcess(Pid pid);

    struct ApplicationSpec {
        std::optional<std::string> bundleIdentifier{};
        std::optional<std::string> localizedName{};
        std::optional<std::filesystem::path> bundleURL{};
        std::optional<std::filesystem::path> executableURL{};
        ActivationPolicy activationPolicy = ActivationPolicy::regular;
        std::optional<Pid> pid{}; // the next free pid when absent (reuse as for startProcess)
        bool isFinishedLaunching = true;
        bool isHidden = false;
        // How long the application takes to answer an Accessibility message; its notifications are sent
        // after the same delay. Infinite: the application is hung and sends nothing.
        TimeInterval latency = 0;
        // Terminate requests are accepted but the application stays (an unsaved document, say).
        bool ignoresTerminate = false;
        // A program without a bundle: the command line that started it.
        std::vector<std::string> commandLine{};
    };
    // Starts the process and its application; posts didLaunchApplication. Returns the pid.
    Pid launchApplication(ApplicationSpec desc);
    // The application quits as if asked: its windows close, its process exits, didTerminateApplication.
    void quitApplication(Pid pid);
    void setApplicationHidden(Pid pid, bool hidden);
    // Makes it the frontmost application (unhiding it), its focused window in front.
    void activateApplication(Pid pid);
    void setActivationPolicy(Pid pid, ActivationPolicy policy);
    void setFinishedLaunching(Pid pid, bool finished);
    void setLocalizedName(Pid pid, std::optional<std::string> name);
    void setLatency(Pid pid, TimeInterval seconds);
    void setHung(Pid pid, bool hung);

    struct InstalledApplication {
        std::filesystem::path bundleURL{};
        // What a launch of it starts; its bundle identifier and URL are the ones the launch opens.
        ApplicationSpec application{};
        std::optional<PropertyDictionary> infoDictionary{};
        std::optional<PropertyDictionary> localizedInfoDictionary{};
        // The system's preferred copy for its bundle identifier (else the first installed).
        bool preferred = false;
        // Seconds from the open request to didLaunchApplication and the completion.
        TimeInterval launchDelay = 0;
        bool launchFails = false;
    };
    void installApplication(InstalledApplication application);
    // Posts an event that has no cause in this world (wake, session changes).
    void postWorkspaceEvent(WorkspaceEvent event);
    // The activation policy the taskbar last set for its own process; none until it sets one.
    std::optional<ActivationPolicy> ownActivationPolicy() const;

    // ---- Windows
    enum class Button { minimize, close, zoom, fullScreen };

    struct WindowSpec {
        Pid owner = 0;
        std::optional<WindowNumber> number{}; // the next free number when absent
        std::optional<std::string> title{};   // none: "AXTitle" has no value
        Rect frame{100, 100, 800, 600};       // window-server coordinates
        int layer = 0;
        double alpha = 1;
        std::optional<std::string> role = std::string("AXWindow");
        std::optional<std::string> subrole = std::string("AXStandardWindow");
        bool minimized = false;
        // False: listed by the window server but off screen, and not among the application's windows.
        bool orderedIn = true;
        // The Space; the current Space of the display the frame is on when absent.
        std::optional<SpaceID> space{};
        // On every Space (windows of other layers always are).
        bool onAllSpaces = false;
        bool hasMinimizeButton = true;
        bool hasCloseButton = true;
        bool hasZoomButton = true;
        bool hasFullScreenButton = true;
        bool minimizedSettable = true;     // "AXMinimized" accepts writes
        bool movable = true;               // "AXPosition" accepts writes
        bool resizable = true;             // "AXSize" accepts writes
        std::optional<Size> minimumSize{}; // size writes are clamped to it
        Point positionDrift{};             // added to every position written through Accessibility
        // The application puts the window back at the frame it gave it itself (the frame it opened with or
        // last got through setFrame) this long after a frame is written through Accessibility.
        std::optional<TimeInterval> snapsBackAfter{};
        std::optional<std::string> document{}; // "AXDocument"
        std::optional<std::string> url{};      // "AXURL"
        // Joins that window's tab group as a background tab: same frame, off screen, not listed by
        // Accessibility until selected.
        std::optional<WindowNumber> tabOf{};
    };
    // The window opens in front of its layer and becomes its application's focused window unless it is a
    // background tab or minimized; "AXWindowCreated" follows. Returns its number (0 when the owner is not a
    // live process).
    WindowNumber openWindow(WindowSpec desc);

    struct CloseOptions {
        // Send "AXUIElementDestroyed" (and focus changes); false models a notification the platform lost.
        bool notify = true;
        // Keep the number in the window-server list although the window is gone.
        bool lingerInWindowList = false;
    };
    // The window goes; its elements answer invalidUIElement from now on. Closing the selected tab selects the
    // next one of its group.
    void closeWindow(WindowNumber window, CloseOptions options);
    void closeWindow(WindowNumber window) { closeWindow(window, CloseOptions{}); }
    void setMinimized(WindowNumber window, bool minimized);
    void setTitle(WindowNumber window, std::optional<std::string> title);
    void setFrame(WindowNumber window, Rect frame);
    void setAlpha(WindowNumber window, double alpha);
    void setOrderedIn(WindowNumber window, bool orderedIn);
    // In front of its layer and its application's focused window.
    void raiseWindow(WindowNumber window);
    // Makes the tab the one shown in its group.
    void selectTab(WindowNumber window);
    // Full screen moves the window to a new full-screen Space after its display's current one and switches to
    // it; leaving removes that Space and returns to the Space it came from.
    void setFullScreen(WindowNumber window, bool fullScreen);

    struct WindowState {
        WindowNumber number = 0;
        Pid owner = 0;
        std::optional<std::string> title{};
        Rect frame{};
        int layer = 0;
        double alpha = 1;
        bool minimized = false;
        bool onScreen = false;
        bool focused = false; // its application's focused (and main) window
        bool fullScreen = false;
        std::vector<SpaceID> spaces{};
        std::vector<WindowNumber> tabGroup{}; // every tab of its group, itself included; empty when untabbed
    };
    std::optional<WindowState> window(WindowNumber window) const;
    // Every window the window server lists, front to back.
    std::vector<WindowNumber> windowOrder() const;
    // The window's element (null when there is no such window).
    AXElement windowElement(WindowNumber window) const;
    AXElement buttonElement(WindowNumber window, Button button) const;

    // ---- Interface elements other than windows (the lists and items of an application such as the Vuze)
    // An element of the application's interface with the given attributes: an attribute holding an empty
    // value answers noValue, one not given answers attributeUnsupported. The element goes with its
    // application. A null element when no application runs under `owner`.
    AXElement addElement(Pid owner, std::map<std::string, AXValue> attributes = {});
    // Sets an attribute of such an element (nothing removes it).
    void setElementAttribute(const AXElement& element, const std::string& attribute,
                             std::optional<AXValue> value);
    // The application's "AXChildren" from now on, in place of its windows.
    void setApplicationChildren(Pid pid, std::vector<AXElement> children);

    // ---- Accessibility: trust, faults, and what was sent
    void setTrusted(bool trusted);
    // How many times the system was asked to prompt for trust.
    std::size_t trustPromptCount() const;
    void setWindowNumberFunctionAvailable(bool available);
    // The system's default messaging time-out (6 s), used by elements that have none of their own.
    void setDefaultMessagingTimeout(TimeInterval seconds);

    enum class AXCall {
        copyAttributeValue,
        setAttributeValue,
        isAttributeSettable,
        performAction,
        windowNumber,
        addNotification,
        createObserver,
    };

    using FaultID = std::uint64_t;

    // A scripted answer for matching calls; the first live fault that matches a call applies.
    struct AXFault {
        AXCall call = AXCall::copyAttributeValue;
        std::optional<Pid> pid{};           // any process when absent
        std::optional<AXElement> element{}; // any element when absent
        std::optional<std::string> name{};  // attribute, action or notification; any when absent
        std::optional<AXError> error{};     // answer this error
        std::optional<AXValue> value{};     // else answer this value (an empty one: no value)
        TimeInterval latency = 0;           // added to the application's reply latency
        int times = -1;                     // how many matching calls it affects; -1: every one
    };
    FaultID addFault(AXFault fault);

    // Notifications that matching observers never receive.
    struct NotificationDrop {
        std::optional<Pid> pid{};
        std::optional<AXElement> element{}; // the element the notification concerns
        std::optional<std::string> notification{};
        int times = -1;
    };
    FaultID dropNotifications(NotificationDrop drop);
    void removeFault(FaultID id);

    // One message sent to an application, as it was answered. A read of several attributes in one message
    // records each attribute as a `copyAttributeValue` of its own (its faults match as such too), and counts
    // as one call.
    struct AXMessage {
        TimeInterval at = 0; // uptime when it was sent
        Pid pid = 0;
        AXCall call = AXCall::copyAttributeValue;
        AXElement element;
        std::string name;
        float timeout = 0; // the time-out it was sent with
        AXError result = AXError::success;
    };
    // The latest messages, oldest first: none unless `keepMessages` was called. The counts below are kept
    // either way.
    std::vector<AXMessage> axMessages() const;
    // From now on keeps the latest 10,000 messages for `axMessages`, for tests that read what was sent. A
    // running desktop keeps none: its polls send some twenty a second, which would stay for good.
    void keepMessages();
    std::size_t messageCount(Pid pid) const;
    // Counts one kind of call to the process, optionally of one name.
    std::size_t messageCount(Pid pid, AXCall call, std::string_view name = {}) const;
    // How many times a caller waited for the process's answer: one for each message, however many
    // attributes it read.
    std::size_t callCount(Pid pid) const;
    void clearMessages();

    // ---- Window server: faults, and what was posted
    // The next `count` captures fail; -1: every capture until told otherwise; 0: none.
    void failWindowListCaptures(int count);
    // How many whole window lists (records or numbers, any options) were captured so far.
    std::size_t windowListCaptureCount() const;
    // How many times the window's Spaces were asked for (whatever the answer).
    std::size_t windowSpacesReadCount(WindowNumber window) const;
    void setFocusFunctionAvailable(FocusFunction function, bool available);
    // Without an event source no keyboard event can be made.
    void setEventSourceAvailable(bool available);

    struct PostedKeyboardEvent {
        Pid pid = 0;
        KeyboardEvent event;
    };
    std::vector<PostedKeyboardEvent> postedKeyboardEvents() const;
    struct FrontProcessRequest {
        Pid pid = 0;
        WindowNumber window = 0;
        std::uint32_t mode = 0;
    };
    std::vector<FrontProcessRequest> frontProcessRequests() const;
    struct PostedEventRecord {
        Pid pid = 0;
        EventRecord record{};
    };
    std::vector<PostedEventRecord> postedEventRecords() const;

private:
    struct World;
    class AccessibilityService;
    class WindowServerService;
    class WorkspaceService;
    class DisplaysService;
    class ProcessesService;
    class Observer;

    std::shared_ptr<World> world_;
    std::unique_ptr<AccessibilityService> accessibility_;
    std::unique_ptr<WindowServerService> windowServer_;
    std::unique_ptr<WorkspaceService> workspace_;
    std::unique_ptr<DisplaysService> displays_;
    std::unique_ptr<ProcessesService> processes_;
};

} // namespace wrenfold::platform
