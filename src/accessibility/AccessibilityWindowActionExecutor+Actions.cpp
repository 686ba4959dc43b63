#include "accessibility/AccessibilityWindowActionExecutor.h"
#include "platform/Clock.h"

namespace wrenfold {

using platform::AXElement;
using platform::AXError;
using platform::Pid;
using platform::pub;
namespace ax = platform::ax;

namespace {

constexpr platform::TimeInterval kAttributePause = 0.02;
constexpr platform::TimeInterval kRefindPause = 0.1;
constexpr std::uint32_t kRefindPauseMicroseconds = 100000;
constexpr int kRefindAttempts = 2;
constexpr int kMinimizeRetries = 8;
constexpr platform::TimeInterval kMinimizeRetryPause = 0.12;
constexpr platform::TimeInterval kMinimizeGateTimeout = 0;
constexpr platform::TimeInterval kMinimizeSwitchTimeout = 0.1;
constexpr platform::TimeInterval kCloseTimeout = 0.5;
constexpr platform::TimeInterval kCloseDeadline = 0.6;
constexpr platform::TimeInterval kClosePause = 0.05;
constexpr platform::TimeInterval kOpenReadTimeout = 0.3;

std::string text(const std::optional<std::string>& value) {
    return value.value_or("nil");
}

std::string_view policyName(std::optional<platform::ActivationPolicy> policy) {
    if (!policy)
        return "nil";
    switch (*policy) {
    case platform::ActivationPolicy::regular:
        return "regular";
    case platform::ActivationPolicy::accessory:
        return "accessory";
    case platform::ActivationPolicy::prohibited:
        return "prohibited";
    }
    return "nil";
}

} // namespace

// ---- Minimize

std::optional<platform::AXValue>
AccessibilityWindowActionExecutor::copyAttributePausing(std::string_view attribute, const AXElement& element,
                                                        int attempts) const {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        auto answer = services_.accessibility.copyAttributeValue(element, attribute);
        if (answer)
            return std::move(*answer);
        if (answer.error() != AXError::cannotComplete)
            return std::nullopt;
        services_.clock.sleep(kAttributePause);
    }
    return std::nullopt;
}

std::optional<bool> AccessibilityWindowActionExecutor::readMinimized(const AXElement& element) const {
    const auto value = reader_.copyAttribute(ax::kMinimized, element, 2);
    return value ? value->boolValue() : std::nullopt;
}

void AccessibilityWindowActionExecutor::logMinimizeProbe(const WindowHandle& handle) const {
    const auto role = reader_.copyTrimmedString(ax::kRole, handle.element, 1);
    const auto subrole = reader_.copyTrimmedString(ax::kSubrole, handle.element, 1);
    const auto button = copyAttributePausing(ax::kMinimizeButton, handle.element, 2);
    const auto current = reader_.copyAttribute(ax::kMinimized, handle.element, 1);
    const auto settable = services_.accessibility.isAttributeSettable(handle.element, ax::kMinimized);
    const auto app = application(handle.pid);
    log_.info(
        "minimize-ax-probe app={} bundleID={} activationPolicy={} role={} subrole={} hasMinimizeButton={} "
        "currentMinimized={} minimizedSettable={}",
        {pub(app && app->localizedName ? *app->localizedName : "(unknown)"),
         pub(app && app->bundleIdentifier ? *app->bundleIdentifier : "(none)"),
         pub(std::string(policyName(app ? std::optional(app->activationPolicy) : std::nullopt))),
         pub(text(role)), pub(text(subrole)), pub(logText(button && button->element())),
         pub(logText(current ? current->boolValue() : std::nullopt)),
         pub(logText(settable.value_or(false)))});
}

MinimizeAttempt AccessibilityWindowActionExecutor::minimize(const WindowHandle& handle, bool probe) const {
    if (probe)
        logMinimizeProbe(handle);
    auto& accessibility = services_.accessibility;
    if (accessibility.setAttributeValue(handle.element, ax::kMinimized, true) == AXError::success) {
        if (readMinimized(handle.element) == true)
            return {true, "set-minimized-attribute", true};
    }
    const auto button = copyAttributePausing(ax::kMinimizeButton, handle.element, 2);
    if (!button || !button->element()) {
        const auto read = readMinimized(handle.element);
        return {read.value_or(false), "missing-minimize-button", read};
    }
    const AXError pressed = accessibility.performAction(*button->element(), ax::kActionPress);
    const auto read = readMinimized(handle.element);
    // A window that reads back as minimized is minimized, whatever the press answered.
    return {read.value_or(false),
            pressed == AXError::success ? "press-minimize-button" : "press-minimize-button-failed", read};
}

void AccessibilityWindowActionExecutor::logMinimizeResult(const WindowRecord& record,
                                                          const MinimizeAttempt& attempt, bool success,
                                                          bool preSwitched) const {
    log_.info("minimize-exec-result windowID={} success={} preSwitched={} mechanism={} verifiedMinimized={}",
              {pub(record.id.rawValue), pub(logText(success)), pub(logText(preSwitched)),
               pub(attempt.mechanism), pub(logText(attempt.verifiedMinimized))});
}

bool AccessibilityWindowActionExecutor::reportMinimizeSuccess(const MinimizeAttempt& attempt,
                                                              const ActionExecutionSwitches& switches,
                                                              const Handoff& handoff,
                                                              const WindowRecord& record) const {
    backgroundFocusFallback(handoff, switches);
    if (switches.chipProbeEnabled)
        logMinimizeResult(record, attempt, true, handoff.preSwitched);
    return true;
}

bool AccessibilityWindowActionExecutor::minimizeWindow(const WindowHandle& handle, const WindowRecord& record,
                                                       const Windows& windows,
                                                       const FocusSuccessor& onFocusSuccessor,
                                                       bool finderWasHidden,
                                                       const ActionExecutionSwitches& switches,
                                                       const Superseded& superseded) const {
    const Handoff handoff =
        handOffFocus(handle, record, windows, kMinimizeGateTimeout, kMinimizeSwitchTimeout, onFocusSuccessor);
    const bool probe = switches.chipProbeEnabled;
    const MinimizeAttempt first = minimize(handle, probe);
    if (first.success)
        return reportMinimizeSuccess(first, switches, handoff, record);

    if (finderWasHidden) {
        services_.clock.sleep(kRefindPause);
        if (superseded && superseded())
            return true;
        if (const auto again = refind(record, kRefindAttempts, kRefindPauseMicroseconds)) {
            const MinimizeAttempt attempt = minimize(*again, probe);
            if (probe)
                logMinimizeResult(record, attempt, attempt.success, handoff.preSwitched);
            return attempt.success;
        }
    }
    for (int retry = 1; retry <= kMinimizeRetries; ++retry) {
        services_.clock.sleep(kMinimizeRetryPause);
        // A window manager that minimizes late may have done so already, and the user restored the window
        // since: another try would minimize it again. The later action answers for the window now, so this
        // one shows no failure.
        if (superseded && superseded())
            return true;
        const MinimizeAttempt attempt = minimize(handle, probe);
        if (probe) {
            log_.info("minimize-retry attempt={} windowID={} success={} mechanism={} verifiedMinimized={}",
                      {pub(std::to_string(retry)), pub(record.id.rawValue), pub(logText(attempt.success)),
                       pub(attempt.mechanism), pub(logText(attempt.verifiedMinimized))});
        }
        if (attempt.success)
            return reportMinimizeSuccess(attempt, switches, handoff, record);
    }
    if (probe)
        logMinimizeResult(record, first, false, handoff.preSwitched);
    return false;
}

// ---- Close

bool AccessibilityWindowActionExecutor::close(const WindowHandle& handle) const {
    auto& clock = services_.clock;
    const platform::TimeInterval deadline = clock.uptime() + kCloseDeadline;
    const std::string pid = std::to_string(handle.pid);
    long attempts = 0;
    for (;;) {
        ++attempts;
        const auto button = services_.accessibility.copyAttributeValue(handle.element, ax::kCloseButton);
        const bool busy = !button && button.error() == AXError::cannotComplete;
        if (!busy) {
            if (!button || !button->element()) {
                const std::int32_t error = button ? 0 : platform::code(button.error());
                log_.info("close-button-read failed pid={} error={}", {pub(pid), pub(std::to_string(error))});
                return false;
            }
            const AXError pressed =
                services_.accessibility.performAction(*button->element(), ax::kActionPress);
            log_.info(
                "close-press pid={} error={} attempt={}",
                {pub(pid), pub(std::to_string(platform::code(pressed))), pub(std::to_string(attempts))});
            if (pressed == AXError::success)
                return true;
            if (pressed != AXError::cannotComplete)
                return false;
        }
        clock.sleep(kClosePause);
        if (clock.uptime() >= deadline) {
            log_.info("close gave up pid={} attempts={}", {pub(pid), pub(std::to_string(attempts))});
            return false;
        }
    }
}

bool AccessibilityWindowActionExecutor::closeWindow(const WindowHandle& handle, const WindowRecord& record,
                                                    const Windows& windows,
                                                    const FocusSuccessor& onFocusSuccessor,
                                                    bool finderWasHidden,
                                                    const ActionExecutionSwitches& switches) const {
    const Handoff handoff =
        handOffFocus(handle, record, windows, kCloseTimeout, kCloseTimeout, onFocusSuccessor);
    if (close(handle)) {
        backgroundFocusFallback(handoff, switches);
        return true;
    }
    if (!finderWasHidden)
        return false;
    services_.clock.sleep(kRefindPause);
    const auto again = refind(record, kRefindAttempts, kRefindPauseMicroseconds);
    return again && close(*again);
}

// ---- New window and opening an application

bool AccessibilityWindowActionExecutor::openNewWindow(Pid pid) const {
    const auto app = application(pid);
    if (!app)
        return false;
    // The application's own command for a new window where its launcher names one, else the application
    // launched again: the new instance opens its window (a running one asked by its launcher opens another).
    // Never a key typed on the user's behalf: in a terminal it would reach the program running there.
    if (services_.workspace.openNewWindowByCommand(*app))
        return true;
    if (!app->bundleURL)
        return false;
    services_.workspace.openApplication(
        *app->bundleURL, platform::OpenConfiguration{.activates = true, .createsNewInstance = true}, nullptr);
    return true;
}

bool AccessibilityWindowActionExecutor::openOrActivateApplication(
    Pid pid, const std::optional<platform::RunningApplication>& app) const {
    const auto windows = reader_.readWindows(pid, kOpenReadTimeout).value_or(std::vector<AXWindowSnapshot>{});
    for (const auto& window : windows) {
        if (window.isMinimized)
            continue;
        services_.accessibility.performAction(window.element, ax::kActionRaise);
        return app && services_.workspace.activate(*app, platform::kActivateIgnoringOtherApps);
    }
    if (!app || !app->bundleURL)
        return false;
    // Reopening an application whose windows are all minimized brings one back.
    services_.workspace.openApplication(*app->bundleURL, platform::OpenConfiguration{.activates = true},
                                        nullptr);
    return true;
}

} // namespace wrenfold
