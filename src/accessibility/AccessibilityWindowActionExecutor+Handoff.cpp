#include "accessibility/AccessibilityWindowActionExecutor.h"
#include "platform/Clock.h"

#include <cstdint>

namespace wrenfold {

using platform::AXElement;
using platform::AXError;
using platform::Pid;
using platform::pub;
namespace ax = platform::ax;

namespace {

constexpr std::uint32_t kFrontmostHandoffMode = 0x400;
constexpr platform::TimeInterval kApplicationTimeout = 0.2;
constexpr platform::TimeInterval kLeavingTimeout = 0.05;
constexpr platform::TimeInterval kFocusGatePoll = 0.02;
constexpr platform::TimeInterval kFrontmostPoll = 0.002;
constexpr platform::TimeInterval kBackgroundFallbackPause = 0.05;

} // namespace

AccessibilityWindowActionExecutor::Handoff
AccessibilityWindowActionExecutor::handOffFocus(const WindowHandle& handle, const WindowRecord& record,
                                                const Windows& windows, platform::TimeInterval gateTimeout,
                                                platform::TimeInterval switchTimeout,
                                                const FocusSuccessor& onFocusSuccessor) const {
    Handoff handoff;
    const auto outcome = postActivateTarget(handle, record, windows, gateTimeout);
    if (outcome.windowID && onFocusSuccessor)
        onFocusSuccessor(*outcome.windowID);
    if (outcome.kind == MinimizeHandoffTarget::Outcome::Kind::candidate) {
        handoff.candidatePid = outcome.pid;
        handoff.candidateWindow = outcome.windowNumber;
        handoff.preSwitched = switchFrontmost(outcome.pid, outcome.windowNumber, handle.pid, switchTimeout);
    }
    return handoff;
}

MinimizeHandoffTarget::Outcome
AccessibilityWindowActionExecutor::postActivateTarget(const WindowHandle& handle, const WindowRecord& record,
                                                      const Windows& windows,
                                                      platform::TimeInterval timeout) const {
    using Outcome = MinimizeHandoffTarget::Outcome;
    if (!isActive(handle.pid))
        return Outcome::noEligibleCandidate();
    auto& clock = services_.clock;
    const AXElement appElement =
        withMessagingTimeout(services_.accessibility.createApplication(handle.pid), kApplicationTimeout);
    const platform::TimeInterval deadline = clock.uptime() + timeout;

    // Only the application's focused window hands focus on.
    auto focused = services_.accessibility.copyAttributeValue(appElement, ax::kFocusedWindow);
    while (!focused && focused.error() == AXError::cannotComplete && clock.uptime() < deadline) {
        clock.sleep(kFocusGatePoll);
        focused = services_.accessibility.copyAttributeValue(appElement, ax::kFocusedWindow);
    }
    if (!focused || !focused->element() || *focused->element() != handle.element) {
        const std::int32_t error = focused ? 0 : platform::code(focused.error());
        log_.info("postactivate-target focused-gate failed pid={} readError={}",
                  {pub(std::to_string(handle.pid)), pub(std::to_string(error))});
        return Outcome::noEligibleCandidate();
    }

    namespace list = platform::windowlist;
    const auto listed = services_.windowServer.copyWindowList(
        list::optionOnScreenOnly | list::optionExcludeDesktopElements, 0);
    if (!listed)
        return Outcome::noEligibleCandidate();
    const Pid self = services_.processes.currentPid();
    std::vector<MinimizeHandoffTarget::ZOrderedWindow> zOrdered;
    for (const auto& entry : *listed) {
        if (entry.layer == 0 && entry.ownerPID && *entry.ownerPID != self)
            zOrdered.push_back({*entry.ownerPID, entry.number});
    }

    const auto outcome = MinimizeHandoffTarget::candidate(zOrdered, record, windows);
    switch (outcome.kind) {
    case Outcome::Kind::candidate: {
        const auto candidateApp = application(outcome.pid);
        log_.info(
            "postactivate-target candidate={} pid={} wid={} windowID={}",
            {pub(candidateApp && candidateApp->localizedName ? *candidateApp->localizedName : "(unknown)"),
             pub(std::to_string(outcome.pid)), pub(std::to_string(outcome.windowNumber)),
             pub(outcome.windowID->rawValue)});
        break;
    }
    case Outcome::Kind::siblingTakesOver:
        log_.info("postactivate-target sibling-takes-over pid={} windowID={}",
                  {pub(std::to_string(handle.pid)), pub(outcome.windowID->rawValue)});
        break;
    case Outcome::Kind::noEligibleCandidate:
        log_.info("postactivate-target no-eligible-candidate pid={}", {pub(std::to_string(handle.pid))});
        break;
    }
    return outcome;
}

bool AccessibilityWindowActionExecutor::switchFrontmost(Pid toPid, platform::WindowNumber windowNumber,
                                                        Pid fromPid, platform::TimeInterval timeout) const {
    auto& accessibility = services_.accessibility;
    auto& clock = services_.clock;
    std::string route = "skylight";
    if (!setFrontProcess(toPid, windowNumber, kFrontmostHandoffMode)) {
        route = "ax-frontmost";
        const AXElement target =
            withMessagingTimeout(accessibility.createApplication(toPid), kApplicationTimeout);
        if (accessibility.setAttributeValue(target, ax::kFrontmost, true) != AXError::success) {
            log_.info("switch-frontmost-handoff unavailable pid={}", {pub(std::to_string(toPid))});
            return false;
        }
    }
    // Wait, briefly, until the leaving application lets go of the front.
    const AXElement leaving = withMessagingTimeout(accessibility.createApplication(fromPid), kLeavingTimeout);
    const platform::TimeInterval start = clock.uptime();
    std::optional<bool> stillFrontmost;
    std::int32_t lastError = 0;
    for (;;) {
        const auto frontmost = accessibility.copyAttributeValue(leaving, ax::kFrontmost);
        stillFrontmost = frontmost ? frontmost->boolValue() : std::nullopt;
        if (!frontmost)
            lastError = platform::code(frontmost.error());
        if (stillFrontmost == false)
            break;
        clock.sleep(kFrontmostPoll);
        if (clock.uptime() >= start + timeout)
            break;
    }
    const auto waitMs = static_cast<long>((clock.uptime() - start) * 1000);
    log_.info("switch-frontmost-handoff pid={} route={} targetStillFrontmost={} axError={} waitMs={}",
              {pub(std::to_string(toPid)), pub(route), pub(logText(stillFrontmost)),
               pub(std::to_string(lastError)), pub(std::to_string(waitMs))});
    return true;
}

void AccessibilityWindowActionExecutor::backgroundFocusFallback(
    const Handoff& handoff, const ActionExecutionSwitches& switches) const {
    if (handoff.preSwitched) {
        if (handoff.candidatePid && handoff.candidateWindow)
            postKeyWindowEvent(*handoff.candidatePid, *handoff.candidateWindow);
        return;
    }
    if (!handoff.candidatePid)
        return;
    services_.clock.sleep(kBackgroundFallbackPause);
    const auto app = application(*handoff.candidatePid);
    const bool activated = app && services_.workspace.activate(*app, platform::kActivateIgnoringOtherApps);
    if (switches.chipProbeEnabled) {
        log_.info("postactivate-background-fallback pid={} activated={}",
                  {pub(std::to_string(*handoff.candidatePid)), pub(logText(activated))});
    }
}

} // namespace wrenfold
