#include "runtime/AppRuntime.h"

#include "diagnostics/ClickLatencyTrace.h"
#include "diagnostics/HoverTrace.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"

#include <algorithm>
#include <utility>

namespace wrenfold {

// ---- Intent dispatch

void AppRuntime::performIntent(UserIntentAction action, const WindowID& windowID) {
    const std::string actionName(rawValue(action));
    if (hoverTrace_)
        hoverTrace_->action(actionName, "begin");

    cancelHeldAction(windowID, action);

    const UserIntent intent{action, windowID};
    // A close or quit is dropped while an earlier action on the window is still pending.
    if (intentPipeline_.accepts(intent)) {
        const auto request =
            intentPipeline_.actionPlanning().plan(intent, snapshot_.windows, optimisticStatesByWindowID_);
        const auto record = snapshot_.windows.find(windowID);
        const WindowRecord* recordPtr = record == snapshot_.windows.end() ? nullptr : &record->second;

        if (action == UserIntentAction::toggle && switches_.chipProbeEnabled && recordPtr) {
            const auto application = workspace_.runningApplication(recordPtr->pid);
            const auto optimistic = optimisticStatesByWindowID_.find(windowID.rawValue);
            chipProbeLogger_.info(
                "toggle-planned windowID={} app={} bundleID={} recordStatus={} optimisticStatus={} "
                "freshActive={} plannedAction={}",
                {platform::pub(windowID.rawValue),
                 platform::pub(application && application->localizedName ? *application->localizedName
                                                                         : "(unknown)"),
                 platform::pub(recordPtr->bundleIdentifier.value_or("(none)")),
                 platform::pub(std::string(rawValue(recordPtr->status))),
                 platform::pub(optimistic == optimisticStatesByWindowID_.end()
                                   ? "none"
                                   : std::string(rawValue(optimistic->second.status))),
                 platform::pub(application && application->isActive ? "true" : "false"),
                 platform::pub(std::string(rawValue(request.kind)))});
        }

        if (clickTrace_ && clickTrace_->isEnabled() && request.windowID) {
            clickTrace_->begin(request.windowID->rawValue, std::string(rawValue(request.kind)),
                               recordPtr ? std::string(rawValue(recordPtr->status)) : "unknown",
                               recordPtr ? recordPtr->bundleIdentifier : std::nullopt);
        }

        const bool grace = request.windowID && effectiveStatus(*request.windowID) == WindowStatus::minimized;
        recordOptimisticState(request.kind, request.windowID, grace);
        intentPipeline_.begin(windowID, request.kind);
        mirrorFeedbackEntries();
        updateFeedbackTimer();
        dispatchPlannedAction(request, intent);
    }

    if (hoverTrace_)
        hoverTrace_->action(actionName, "dispatched");
}

std::optional<WindowStatus> AppRuntime::effectiveStatus(const WindowID& windowID) const {
    return OptimisticWindowState::effectiveStatus(windowID, snapshot_.windows, optimisticStatesByWindowID_);
}

void AppRuntime::recordOptimisticState(ActionKind kind, const std::optional<WindowID>& windowID,
                                       bool focusHandoffGrace) {
    if (!windowID)
        return;
    // The model grants an activation its grace when the window's effective status was minimized.
    const auto state = OptimisticWindowState::forPlannedAction(
        kind, focusHandoffGrace ? std::optional(WindowStatus::minimized) : std::nullopt, clock_.uptime());
    if (!state)
        return;
    auto states = optimisticStatesByWindowID_;
    states.insert_or_assign(windowID->rawValue, *state);
    setOptimisticStates(std::move(states));
}

// ---- Minimize settle gate

bool AppRuntime::recordShowsMinimized(const WindowID& windowID) const {
    const auto record = snapshot_.windows.find(windowID);
    return record != snapshot_.windows.end() && record->second.status == WindowStatus::minimized;
}

void AppRuntime::dispatchPlannedAction(const PlatformActionRequest& request, const UserIntent& intent) {
    if (!request.windowID || !switches_.minimizeSettleGateEnabled) {
        sendPlannedAction(request, intent);
        return;
    }
    settleHolds_.dispatch(request, intent);
}

void AppRuntime::cancelHeldAction(const WindowID& windowID, UserIntentAction incomingAction) {
    const auto heldWindowID = settleHolds_.cancel(windowID);
    // The held activation's pending entry must not block the close or quit that replaces it.
    if (heldWindowID &&
        (incomingAction == UserIntentAction::close || incomingAction == UserIntentAction::quit))
        intentPipeline_.setPhase(*heldWindowID, IntentFeedbackState::FeedbackPhase::failure, clock_.uptime());
}

void AppRuntime::mark(const std::optional<WindowID>& windowID, const std::string& stage,
                      const std::optional<std::string>& detail) const {
    if (clickTrace_ && windowID)
        clickTrace_->mark(windowID->rawValue, stage, detail);
}

// ---- Window-action execution

void AppRuntime::sendPlannedAction(const PlatformActionRequest& request, const UserIntent& intent) {
    auto executor = actionExecutor_;
    auto windows = snapshot_.windows;
    bool treatAsMinimized = false;
    AccessibilityWindowActionExecutor::FocusSuccessor handoff;
    auto& scheduler = scheduler_;

    if (request.kind == ActionKind::activateWindow && request.windowID) {
        // Only a minimize the runtime itself sent moments ago makes an activation treat the window as
        // minimized before its record says so.
        treatAsMinimized = settleHolds_.wasRecentlyMinimized(*request.windowID, clock_.uptime());
    } else if ((request.kind == ActionKind::minimizeWindow || request.kind == ActionKind::closeWindow) &&
               switches_.handoffActivePredictionEnabled) {
        handoff = [&scheduler,
                   predict = weakly([this](const WindowID& next) { predictActiveHandoff(next); })](
                      const WindowID& next) { scheduler.post([predict, next]() mutable { predict(next); }); };
    }

    auto complete = weakly([this](const WindowID& windowID, ActionKind kind, bool succeeded) {
        completePlannedAction(windowID, kind, succeeded);
    });
    windowActionQueue().async([executor = std::move(executor), request, windows = std::move(windows),
                               treatAsMinimized, handoff = std::move(handoff), clickTrace = clickTrace_,
                               &scheduler, complete = std::move(complete), intentWindowID = intent.windowID] {
        const std::optional<std::string> sessionKey =
            request.windowID ? std::optional(request.windowID->rawValue) : std::nullopt;
        if (clickTrace)
            clickTrace->mark(sessionKey, "execStart");
        const bool succeeded =
            executor.windowExecutor->execute(request, windows, treatAsMinimized, handoff, executor.switches);
        if (clickTrace && clickTrace->isEnabled() && sessionKey)
            clickTrace->finish(*sessionKey, succeeded);
        scheduler.post([complete, intentWindowID, kind = request.kind, succeeded]() mutable {
            complete(intentWindowID, kind, succeeded);
        });
    });
}

void AppRuntime::completePlannedAction(const WindowID& intentWindowID, ActionKind kind, bool succeeded) {
    intentPipeline_.complete(intentWindowID, kind, succeeded);
    mirrorFeedbackEntries();
    updateFeedbackTimer();
}

void AppRuntime::predictActiveHandoff(const WindowID& windowID) {
    if (optimisticStatesByWindowID_.contains(windowID.rawValue))
        return; // the user's own intent on that window wins
    const auto record = snapshot_.windows.find(windowID);
    const auto state = OptimisticWindowState::forFocusHandoff(
        record == snapshot_.windows.end() ? nullptr : &record->second, clock_.uptime());
    if (!state)
        return;
    auto states = optimisticStatesByWindowID_;
    states.emplace(windowID.rawValue, *state);
    setOptimisticStates(std::move(states));
}

} // namespace wrenfold
