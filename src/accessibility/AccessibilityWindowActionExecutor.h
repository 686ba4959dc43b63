#pragma once

#include "accessibility/AXWindowHandle.h"
#include "accessibility/AXWindowReader.h"
#include "accessibility/ActionExecutionSwitches.h"
#include "accessibility/MinimizeHandoffTarget.h"
#include "model/PlatformActionRequest.h"
#include "model/VuzeSnapshot.h"
#include "model/WindowRecord.h"
#include "platform/ProcessGenerationCache.h"
#include "platform/SystemLog.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace wrenfold::platform {
class Clock;
class Environment;
} // namespace wrenfold::platform

namespace wrenfold {

class AXElementCache;
class ClickLatencyTrace;

// How one minimize attempt went.
struct MinimizeAttempt {
    bool success = false;
    // "set-minimized-attribute", "press-minimize-button", "press-minimize-button-failed" or
    // "missing-minimize-button": the way tried last.
    std::string mechanism;
    std::optional<bool> verifiedMinimized; // "AXMinimized" read back, when it was a number
};

// Carries out one planned action on another application's window or application (activate, minimize, close,
// hide, quit, new window) and answers whether it was carried out. Runs on the runtime's concurrent
// window-action queue, never on the main thread; every call blocks its thread, pacing through the clock's
// sleep, and every deadline is on the uptime clock. Log lines go to the category "ChipProbe".
class AccessibilityWindowActionExecutor {
public:
    using WindowHandle = AXWindowHandle;
    using Windows = VuzeSnapshot::Windows;
    // Told, on the executor's thread before the action is sent, which window is about to take focus.
    using FocusSuccessor = std::function<void(const WindowID&)>;
    // Asked, on the executor's thread, before an action tries again: true once a later action on the same
    // window was sent, which a retry of this one must not undo.
    using Superseded = std::function<bool()>;

    struct Services {
        platform::Accessibility& accessibility;
        platform::WindowServer& windowServer;
        platform::Workspace& workspace;
        const platform::Processes& processes;
        platform::Clock& clock;
        platform::SystemLog& log;
        AXElementCache& elementCache; // the one the tracker fills
        ClickLatencyTrace* clickTrace = nullptr;
        // Opens a new Finder window the way Finder would (blocking); without it Finder's application chip and
        // its new-window action report failure.
        std::function<void()> openFinderWindow = {};
    };

    // Reads VUZE_SKYLIGHT_FOCUS once: the window-server focus route is used unless it is "0".
    AccessibilityWindowActionExecutor(Services services, const platform::Environment& environment);

    bool execute(const PlatformActionRequest& request, const Windows& windows,
                 bool minimizeDispatchedRecently, const FocusSuccessor& onFocusSuccessor,
                 const ActionExecutionSwitches& switches, const Superseded& superseded = {}) const;

private:
    // The focus successor chosen before a minimize or close, and whether it was brought to the front already.
    struct Handoff {
        std::optional<platform::Pid> candidatePid;
        std::optional<platform::WindowNumber> candidateWindow;
        bool preSwitched = false;
    };

    // ---- AccessibilityWindowActionExecutor.cpp: the front
    bool executeAppLevel(ActionKind kind, const WindowRecord& record, bool isFinder) const;
    bool unhideFinder(platform::Pid pid) const;
    bool openFinderWindow() const;
    std::optional<WindowHandle> findHandle(const WindowRecord& record, bool isFinder, bool finderWasHidden,
                                           const ActionExecutionSwitches& switches) const;
    std::optional<WindowHandle> refind(const WindowRecord& record, int attempts,
                                       std::uint32_t pauseMicroseconds) const;
    void mark(const WindowRecord& record, const std::string& stage,
              const std::optional<std::string>& detail = std::nullopt) const;
    std::optional<platform::RunningApplication> application(platform::Pid pid) const;
    bool hide(platform::Pid pid) const;
    bool isActive(platform::Pid pid) const;
    // How the log lines write flags: "true", "false", and "nil" for an unknown one.
    static std::string logText(bool value);
    static std::string logText(std::optional<bool> value);

    // ---- +Activation.cpp: activation and the window-server focus route
    bool activate(const WindowHandle& handle, const WindowRecord& record, const Windows& windows,
                  bool treatAsMinimized, bool minimizeDispatchedRecently, bool isFinder) const;
    bool focusThroughWindowServer(platform::Pid pid, platform::WindowNumber windowNumber) const;
    bool focusThroughWindowServer(platform::Pid pid, const platform::AXElement& element) const;
    bool setFrontProcess(platform::Pid pid, platform::WindowNumber windowNumber, std::uint32_t mode) const;
    bool postKeyWindowEvent(platform::Pid pid, platform::WindowNumber windowNumber) const;
    bool focusRouteGated() const;
    std::optional<platform::ProcessSerialNumber> serialNumber(platform::Pid pid) const;
    bool waitUntilOnScreen(platform::WindowNumber windowNumber, platform::TimeInterval timeout) const;
    static bool otherWindowsAllMinimized(const Windows& windows, const WindowRecord& record);
    bool verifyFocus(const WindowHandle& handle, std::uint32_t pauseMicroseconds,
                     platform::TimeInterval timeout) const;

    // ---- +Handoff.cpp: who takes focus when a window goes
    Handoff handOffFocus(const WindowHandle& handle, const WindowRecord& record, const Windows& windows,
                         platform::TimeInterval gateTimeout, platform::TimeInterval switchTimeout,
                         const FocusSuccessor& onFocusSuccessor) const;
    MinimizeHandoffTarget::Outcome postActivateTarget(const WindowHandle& handle, const WindowRecord& record,
                                                      const Windows& windows,
                                                      platform::TimeInterval timeout) const;
    bool switchFrontmost(platform::Pid toPid, platform::WindowNumber windowNumber, platform::Pid fromPid,
                         platform::TimeInterval timeout) const;
    void backgroundFocusFallback(const Handoff& handoff, const ActionExecutionSwitches& switches) const;

    // ---- +Actions.cpp: minimize, close, new window, opening an application
    bool minimizeWindow(const WindowHandle& handle, const WindowRecord& record, const Windows& windows,
                        const FocusSuccessor& onFocusSuccessor, bool finderWasHidden,
                        const ActionExecutionSwitches& switches, const Superseded& superseded) const;
    MinimizeAttempt minimize(const WindowHandle& handle, bool probe) const;
    void logMinimizeProbe(const WindowHandle& handle) const;
    bool reportMinimizeSuccess(const MinimizeAttempt& attempt, const ActionExecutionSwitches& switches,
                               const Handoff& handoff, const WindowRecord& record) const;
    void logMinimizeResult(const WindowRecord& record, const MinimizeAttempt& attempt, bool success,
                           bool preSwitched) const;
    bool closeWindow(const WindowHandle& handle, const WindowRecord& record, const Windows& windows,
                     const FocusSuccessor& onFocusSuccessor, bool finderWasHidden,
                     const ActionExecutionSwitches& switches) const;
    bool close(const WindowHandle& handle) const;
    bool openNewWindow(platform::Pid pid) const;
    bool openOrActivateApplication(platform::Pid pid,
                                   const std::optional<platform::RunningApplication>& app) const;
    std::optional<platform::AXValue>
    copyAttributePausing(std::string_view attribute, const platform::AXElement& element, int attempts) const;
    std::optional<bool> readMinimized(const platform::AXElement& element) const;

    Services services_;
    AXWindowReader reader_;
    platform::Logger log_;
    bool skyLightFocusEnabled_;
    // Shared by the concurrent requests; locked inside.
    // The last serial number the window server gave each process, never reused across a pid's new process.
    std::unique_ptr<platform::ProcessGenerationCache<platform::ProcessSerialNumber>> serialNumbers_;
};

} // namespace wrenfold
