#include "accessibility/AXWindowMatchPolicy.h"
#include "accessibility/AccessibilityWindowActionExecutor.h"
#include "platform/Clock.h"

#include <bit>

namespace wrenfold {

using platform::AXElement;
using platform::AXError;
using platform::Pid;
namespace ax = platform::ax;

namespace {

// Window-server focus, and bringing forward an application whose other windows are all minimized.
constexpr std::uint32_t kFocusMode = 0x200;
constexpr int kWindowIDAttempts = 2;
constexpr platform::TimeInterval kOnScreenPoll = 0.002;
constexpr platform::TimeInterval kOnScreenWait = 0.9;
constexpr platform::TimeInterval kVerifyReadTimeout = 0.5;

void putLittleEndian(platform::EventRecord& record, std::size_t offset, std::uint64_t value,
                     std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i)
        record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The key-window event the focus route posts to the target process.
platform::EventRecord keyWindowEventRecord(platform::WindowNumber windowNumber) {
    platform::EventRecord record{};
    record[0x04] = 0xF8;
    record[0x08] = 0x01;
    const auto location = std::bit_cast<std::uint64_t>(300000.0);
    putLittleEndian(record, 0x20, location, 8);
    putLittleEndian(record, 0x28, location, 8);
    record[0x3A] = 0x10;
    putLittleEndian(record, 0x3C, windowNumber, 4);
    return record;
}

} // namespace

bool AccessibilityWindowActionExecutor::activate(const WindowHandle& handle, const WindowRecord& record,
                                                 const Windows& windows, bool treatAsMinimized,
                                                 bool minimizeDispatchedRecently, bool isFinder) const {
    auto& accessibility = services_.accessibility;
    const bool othersAllMinimized = treatAsMinimized && otherWindowsAllMinimized(windows, record);
    const auto app = application(handle.pid);
    bool unminimize = treatAsMinimized;
    if (!unminimize) {
        const auto minimized = reader_.copyAttribute(ax::kMinimized, handle.element, 2);
        unminimize = minimized && minimized->boolValue() == true;
    }
    if (unminimize) {
        if (othersAllMinimized && record.windowNumber)
            setFrontProcess(handle.pid, *record.windowNumber, kFocusMode);
        accessibility.setAttributeValue(handle.element, ax::kMinimized, false);
        if (record.windowNumber) {
            // Right after our own minimize the window may still be animating away.
            if (minimizeDispatchedRecently && !othersAllMinimized)
                waitUntilOnScreen(*record.windowNumber, kOnScreenWait);
            focusThroughWindowServer(handle.pid, *record.windowNumber);
        }
        accessibility.setAttributeValue(handle.element, ax::kMain, true);
    }
    const bool focused = focusThroughWindowServer(handle.pid, handle.element);
    const AXError raised = accessibility.performAction(handle.element, ax::kActionRaise);
    if (app && !focused && !isActive(handle.pid))
        services_.workspace.activate(*app, platform::kActivateIgnoringOtherApps);
    if (isFinder)
        return verifyFocus(handle, 100000, 0.6);
    if (focused || raised == AXError::success)
        return true;
    return app && isActive(handle.pid);
}

bool AccessibilityWindowActionExecutor::focusRouteGated() const {
    const auto& server = services_.windowServer;
    return !skyLightFocusEnabled_ ||
           !server.hasFocusFunction(platform::FocusFunction::setFrontProcessWithOptions) ||
           !server.hasFocusFunction(platform::FocusFunction::postEventRecordTo) ||
           !server.hasFocusFunction(platform::FocusFunction::getProcessForPID);
}

std::optional<platform::ProcessSerialNumber> AccessibilityWindowActionExecutor::serialNumber(Pid pid) const {
    const auto looked = services_.windowServer.processForPID(pid);
    if (looked) {
        serialNumbers_->store(*looked, pid);
        return *looked;
    }
    // The lookup can fail for a live process; the number it had before still holds while it is the same
    // process.
    return serialNumbers_->value(pid);
}

bool AccessibilityWindowActionExecutor::postKeyWindowEvent(Pid pid,
                                                           platform::WindowNumber windowNumber) const {
    if (focusRouteGated())
        return false;
    const auto number = serialNumber(pid);
    if (!number)
        return false;
    services_.windowServer.postEventRecordTo(*number, keyWindowEventRecord(windowNumber));
    return true;
}

bool AccessibilityWindowActionExecutor::setFrontProcess(Pid pid, platform::WindowNumber windowNumber,
                                                        std::uint32_t mode) const {
    if (focusRouteGated())
        return false;
    const auto number = serialNumber(pid);
    if (!number)
        return false;
    services_.windowServer.setFrontProcessWithOptions(*number, windowNumber, mode);
    return true;
}

bool AccessibilityWindowActionExecutor::focusThroughWindowServer(Pid pid,
                                                                 platform::WindowNumber windowNumber) const {
    if (!skyLightFocusEnabled_)
        return false;
    if (focusRouteGated()) {
        log_.info("skylight-focus unavailable pid={}", {platform::pub(std::to_string(pid))});
        return false;
    }
    const auto number = serialNumber(pid);
    if (!number) {
        log_.info("skylight-focus GetProcessForPID failed pid={}", {platform::pub(std::to_string(pid))});
        return false;
    }
    services_.windowServer.setFrontProcessWithOptions(*number, windowNumber, kFocusMode);
    return postKeyWindowEvent(pid, windowNumber);
}

bool AccessibilityWindowActionExecutor::focusThroughWindowServer(Pid pid, const AXElement& element) const {
    if (!skyLightFocusEnabled_)
        return false;
    const auto number = reader_.windowID(element, kWindowIDAttempts);
    if (!number) {
        log_.info("skylight-focus unavailable pid={}", {platform::pub(std::to_string(pid))});
        return false;
    }
    if (!focusThroughWindowServer(pid, *number))
        return false;
    services_.accessibility.performAction(element, ax::kActionRaise);
    return true;
}

bool AccessibilityWindowActionExecutor::waitUntilOnScreen(platform::WindowNumber windowNumber,
                                                          platform::TimeInterval timeout) const {
    auto& clock = services_.clock;
    const platform::TimeInterval deadline = clock.uptime() + timeout;
    for (;;) {
        const auto listed =
            services_.windowServer.copyWindowList(platform::windowlist::optionIncludingWindow, windowNumber);
        if (listed && !listed->empty() && listed->front().isOnscreen && listed->front().layer == 0)
            return true;
        clock.sleep(kOnScreenPoll);
        if (clock.uptime() >= deadline)
            return false;
    }
}

bool AccessibilityWindowActionExecutor::otherWindowsAllMinimized(const Windows& windows,
                                                                 const WindowRecord& record) {
    for (const auto& [id, other] : windows) {
        if (other.pid == record.pid && id != record.id && other.status != WindowStatus::minimized)
            return false;
    }
    return true;
}

bool AccessibilityWindowActionExecutor::verifyFocus(const WindowHandle& handle,
                                                    std::uint32_t pauseMicroseconds,
                                                    platform::TimeInterval timeout) const {
    auto& clock = services_.clock;
    const platform::TimeInterval deadline = clock.uptime() + timeout;
    const AXElement appElement = services_.accessibility.createApplication(handle.pid);
    const auto focusedIs = [&](const AXElement& window) {
        const auto focused = reader_.copyAttribute(ax::kFocusedWindow, appElement, 2);
        return focused && focused->element() && *focused->element() == window;
    };
    for (;;) {
        if (focusedIs(handle.element))
            return true;
        // The Finder may have replaced the element: look for the window by title and frame.
        if (services_.accessibility.isProcessTrusted()) {
            const auto windows =
                reader_.readWindows(handle.pid, kVerifyReadTimeout).value_or(std::vector<AXWindowSnapshot>{});
            const auto index = AXWindowMatchPolicy::bestMatchIndex(handle.title, handle.bounds, windows);
            if (index && focusedIs(windows[*index].element))
                return true;
        }
        clock.sleep(pauseMicroseconds / 1e6);
        if (clock.uptime() >= deadline)
            return false;
    }
}

} // namespace wrenfold
