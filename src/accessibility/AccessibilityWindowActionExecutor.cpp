#include "accessibility/AccessibilityWindowActionExecutor.h"

#include "accessibility/AXElementCache.h"
#include "diagnostics/ClickLatencyTrace.h"
#include "model/EnvironmentSwitch.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Clock.h"
#include "platform/DesktopRoles.h"

namespace wrenfold {

using platform::Pid;

namespace {
constexpr platform::TimeInterval kCachedElementTimeout = 0.05;
constexpr platform::TimeInterval kDirectLookupBudget = 0.1;
constexpr platform::TimeInterval kUnhidePoll = 0.02;
constexpr platform::TimeInterval kUnhideWait = 0.2;
} // namespace

AccessibilityWindowActionExecutor::AccessibilityWindowActionExecutor(Services services,
                                                                     const platform::Environment& environment)
    : services_(services), reader_(services.accessibility, services.clock), log_(services.log, "ChipProbe"),
      skyLightFocusEnabled_(isEnabled(EnvironmentSwitch::skylightFocus, environment)),
      serialNumbers_(std::make_unique<platform::ProcessGenerationCache<platform::ProcessSerialNumber>>(
          services.processes)) {}

bool AccessibilityWindowActionExecutor::execute(const PlatformActionRequest& request, const Windows& windows,
                                                bool minimizeDispatchedRecently,
                                                const FocusSuccessor& onFocusSuccessor,
                                                const ActionExecutionSwitches& switches,
                                                const Superseded& superseded) const {
    if (!request.windowID || windows.empty())
        return false;
    const auto found = windows.find(*request.windowID);
    if (found == windows.end())
        return false;
    const WindowRecord& record = found->second;
    const bool treatAsMinimized = minimizeDispatchedRecently || record.status == WindowStatus::minimized;
    const bool isFinder = platform::isFileManager(record.bundleIdentifier);

    // Application actions never need the window's element.
    const bool applicationAction = request.kind == ActionKind::hideApp ||
                                   request.kind == ActionKind::quitApp ||
                                   request.kind == ActionKind::newWindow;
    if (record.id.isAppLevelFallback() || applicationAction)
        return executeAppLevel(request.kind, record, isFinder);

    // Move the window server's focus before the slower element search when the application is in the
    // background.
    const bool onScreen = record.status == WindowStatus::active || record.status == WindowStatus::inactive;
    if (request.kind == ActionKind::activateWindow && !minimizeDispatchedRecently && record.windowNumber &&
        onScreen && !isActive(record.pid)) {
        focusThroughWindowServer(record.pid, *record.windowNumber);
        mark(record, "earlyFocus");
    }

    const bool finderWasHidden = isFinder && unhideFinder(record.pid);
    const auto handle = findHandle(record, isFinder, finderWasHidden, switches);
    if (!handle) {
        if (isFinder)
            return false;
        switch (request.kind) {
        case ActionKind::activateWindow:
            return !treatAsMinimized && openOrActivateApplication(record.pid, application(record.pid));
        case ActionKind::minimizeWindow:
            return switches.minimizeAppFallbackEnabled && hide(record.pid);
        default:
            return false;
        }
    }
    switch (request.kind) {
    case ActionKind::activateWindow:
        return activate(*handle, record, windows, treatAsMinimized, minimizeDispatchedRecently, isFinder);
    case ActionKind::minimizeWindow:
        return minimizeWindow(*handle, record, windows, onFocusSuccessor, finderWasHidden, switches,
                              superseded);
    default:
        return closeWindow(*handle, record, windows, onFocusSuccessor, finderWasHidden, switches);
    }
}

bool AccessibilityWindowActionExecutor::executeAppLevel(ActionKind kind, const WindowRecord& record,
                                                        bool isFinder) const {
    switch (kind) {
    case ActionKind::activateWindow:
        // Finder without a window of its own opens one the way Finder would.
        if (isFinder)
            return openFinderWindow();
        return openOrActivateApplication(record.pid, application(record.pid));
    case ActionKind::minimizeWindow:
    case ActionKind::hideApp:
        return hide(record.pid);
    case ActionKind::closeWindow:
        return false;
    case ActionKind::quitApp: {
        const auto app = application(record.pid);
        return app && services_.workspace.terminate(*app);
    }
    case ActionKind::newWindow:
        // The file manager too: asked for a folder it would open a tab in a window it has.
        return openNewWindow(record.pid);
    }
    return false;
}

bool AccessibilityWindowActionExecutor::openFinderWindow() const {
    if (!services_.openFinderWindow)
        return false;
    services_.openFinderWindow();
    return true;
}

// Unhides a hidden Finder and waits briefly for it to show; true when it was hidden.
bool AccessibilityWindowActionExecutor::unhideFinder(Pid pid) const {
    const auto app = application(pid);
    if (!app || !app->isHidden)
        return false;
    services_.workspace.unhide(*app);
    const platform::TimeInterval deadline = services_.clock.uptime() + kUnhideWait;
    for (;;) {
        const auto now = application(pid);
        if (!now || !now->isHidden || services_.clock.uptime() >= deadline)
            break;
        services_.clock.sleep(kUnhidePoll);
    }
    return true;
}

std::optional<AccessibilityWindowActionExecutor::WindowHandle>
AccessibilityWindowActionExecutor::findHandle(const WindowRecord& record, bool isFinder, bool finderWasHidden,
                                              const ActionExecutionSwitches& switches) const {
    const auto fromRecord = [&record](const platform::AXElement& element) {
        return WindowHandle{record.pid, record.title, record.bounds, element};
    };
    // A Finder that was just unhidden may have rebuilt its windows: only its titles and frames are reliable.
    if (record.windowNumber && !finderWasHidden) {
        const platform::WindowNumber number = *record.windowNumber;
        if (switches.axElementCacheEnabled) {
            if (const auto cached = services_.elementCache.element(record.pid, number)) {
                const auto confirmed =
                    reader_.privateWindowID(withMessagingTimeout(*cached, kCachedElementTimeout));
                if (confirmed == number) {
                    mark(record, "handle", "cached");
                    // The short time-out was for the check; the action waits as long as the system allows.
                    return fromRecord(withMessagingTimeout(*cached, 0));
                }
                if (confirmed)
                    services_.elementCache.remove(record.pid, number);
            }
        }
        if (switches.fastWindowHandleEnabled) {
            if (const auto direct = reader_.windowHandle(record.pid, number, kDirectLookupBudget)) {
                mark(record, "handle", "fast");
                return fromRecord(direct->element);
            }
        }
    }
    auto matched = isFinder ? refind(record, 3, 150000) : refind(record, 1, 0);
    mark(record, "handle", matched ? "fallback" : "none");
    return matched;
}

std::optional<AccessibilityWindowActionExecutor::WindowHandle>
AccessibilityWindowActionExecutor::refind(const WindowRecord& record, int attempts,
                                          std::uint32_t pauseMicroseconds) const {
    constexpr platform::TimeInterval kReadTimeout = 0.5;
    return reader_.matchWindowHandle({record.pid, record.title, record.bounds}, attempts, pauseMicroseconds,
                                     kReadTimeout);
}

void AccessibilityWindowActionExecutor::mark(const WindowRecord& record, const std::string& stage,
                                             const std::optional<std::string>& detail) const {
    if (services_.clickTrace)
        services_.clickTrace->mark(record.id.rawValue, stage, detail);
}

std::optional<platform::RunningApplication> AccessibilityWindowActionExecutor::application(Pid pid) const {
    return services_.workspace.runningApplication(pid);
}

bool AccessibilityWindowActionExecutor::hide(Pid pid) const {
    const auto app = application(pid);
    return app && services_.workspace.hide(*app);
}

bool AccessibilityWindowActionExecutor::isActive(Pid pid) const {
    const auto app = application(pid);
    return app && app->isActive;
}

std::string AccessibilityWindowActionExecutor::logText(bool value) {
    return value ? "true" : "false";
}

std::string AccessibilityWindowActionExecutor::logText(std::optional<bool> value) {
    return value ? logText(*value) : "nil";
}

} // namespace wrenfold
