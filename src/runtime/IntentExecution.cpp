#include "runtime/IntentExecution.h"

#include "diagnostics/ClickLatencyTrace.h"
#include "diagnostics/HoverTrace.h"
#include "model/LifecycleActionPlanner.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "platform/Processes.h"
#include "platform/Workspace.h"
#include "runtime/DebugRuntimeState.h"
#include "runtime/WholeMilliseconds.h"

#include <utility>

namespace wrenfold {

IntentExecution::IntentExecution(Services services, Hooks hooks)
    : services_(std::move(services)), hooks_(std::move(hooks)),
      chipProbeLogger_(services_.systemLog, "ChipProbe"),
      intentPipeline_(LifecycleActionPlanner(services_.environment,
                                             LifecycleActionPlanner::askingWorkspace(services_.workspace)),
                      services_.clock, services_.systemLog),
      actionExecutor_{
          std::make_shared<const AccessibilityWindowActionExecutor>(
              AccessibilityWindowActionExecutor::Services{.accessibility = services_.accessibility,
                                                          .windowServer = services_.windowServer,
                                                          .workspace = services_.workspace,
                                                          .processes = services_.processes,
                                                          .clock = services_.clock,
                                                          .log = services_.systemLog,
                                                          .elementCache = services_.elementCache,
                                                          .clickTrace = services_.clickTrace,
                                                          .openFinderWindow = services_.openFinderWindow},
              services_.environment),
          ActionExecutionSwitches::fromEnvironment(services_.environment)},
      settleHolds_(
          services_.clock, services_.scheduler,
          {.showsMinimized = [this](const WindowID& windowID) { return recordShowsMinimized(windowID); },
           .send = [this](const PlatformActionRequest& request,
                          const UserIntent& intent) { sendPlannedAction(request, intent); },
           .mark = [this](const std::optional<WindowID>& windowID, const std::string& stage,
                          const std::string& detail) { mark(windowID, stage, detail); }}) {}

// ---- Intent dispatch

void IntentExecution::performIntent(UserIntentAction action, const WindowID& windowID) {
    const std::string actionName(rawValue(action));
    if (services_.hoverTrace)
        services_.hoverTrace->action(actionName, "begin");

    cancelHeldAction(windowID, action);

    const UserIntent intent{action, windowID};
    // A close or quit is dropped while an earlier action on the window is still pending.
    if (intentPipeline_.accepts(intent)) {
        const auto& windows = services_.published.windows;
        const auto request =
            intentPipeline_.actionPlanning().plan(intent, windows, optimisticStatesByWindowID_);
        const auto record = windows.find(windowID);
        const WindowRecord* recordPtr = record == windows.end() ? nullptr : &record->second;

        if (action == UserIntentAction::toggle && hooks_.switches.chipProbeEnabled && recordPtr)
            probeTogglePlan(windowID, *recordPtr, request.kind);

        auto* clickTrace = services_.clickTrace;
        if (clickTrace && clickTrace->isEnabled() && request.windowID) {
            clickTrace->begin(request.windowID->rawValue, std::string(rawValue(request.kind)),
                              recordPtr ? std::string(rawValue(recordPtr->status)) : "unknown",
                              recordPtr ? recordPtr->bundleIdentifier : std::nullopt);
        }

        const bool grace = request.windowID && effectiveStatus(*request.windowID) == WindowStatus::minimized;
        recordOptimisticState(request.kind, request.windowID, grace);
        intentPipeline_.begin(windowID, request.kind);
        if (request.kind == ActionKind::quitApp && recordPtr)
            quitPidsByWindowID_.insert_or_assign(windowID.rawValue, recordPtr->pid);
        mirrorFeedbackEntries();
        updateFeedbackTimer();
        dispatchPlannedAction(request, intent);
    }

    if (services_.hoverTrace)
        services_.hoverTrace->action(actionName, "dispatched");
}

void IntentExecution::probeTogglePlan(const WindowID& windowID, const WindowRecord& record,
                                      ActionKind planned) const {
    const auto application = services_.workspace.runningApplication(record.pid);
    const auto optimistic = optimisticStatesByWindowID_.find(windowID.rawValue);
    chipProbeLogger_.info(
        "toggle-planned windowID={} app={} bundleID={} recordStatus={} optimisticStatus={} "
        "freshActive={} plannedAction={}",
        {platform::pub(windowID.rawValue),
         platform::pub(application && application->localizedName ? *application->localizedName : "(unknown)"),
         platform::pub(record.bundleIdentifier.value_or("(none)")),
         platform::pub(std::string(rawValue(record.status))),
         platform::pub(optimistic == optimisticStatesByWindowID_.end()
                           ? "none"
                           : std::string(rawValue(optimistic->second.status))),
         platform::pub(application && application->isActive ? "true" : "false"),
         platform::pub(std::string(rawValue(planned)))});
}

std::optional<WindowStatus> IntentExecution::effectiveStatus(const WindowID& windowID) const {
    return OptimisticWindowState::effectiveStatus(windowID, services_.published.windows,
                                                  optimisticStatesByWindowID_);
}

void IntentExecution::recordOptimisticState(ActionKind kind, const std::optional<WindowID>& windowID,
                                            bool focusHandoffGrace) {
    if (!windowID)
        return;
    // The model grants an activation its grace when the window's effective status was minimized.
    const auto state = OptimisticWindowState::forPlannedAction(
        kind, focusHandoffGrace ? std::optional(WindowStatus::minimized) : std::nullopt,
        services_.clock.uptime());
    if (!state)
        return;
    auto states = optimisticStatesByWindowID_;
    states.insert_or_assign(windowID->rawValue, *state);
    setOptimisticStates(std::move(states));
}

void IntentExecution::predictActiveHandoff(const WindowID& windowID) {
    if (optimisticStatesByWindowID_.contains(windowID.rawValue))
        return; // the user's own intent on that window wins
    const auto& windows = services_.published.windows;
    const auto record = windows.find(windowID);
    const auto state = OptimisticWindowState::forFocusHandoff(
        record == windows.end() ? nullptr : &record->second, services_.clock.uptime());
    if (!state)
        return;
    auto states = optimisticStatesByWindowID_;
    states.emplace(windowID.rawValue, *state);
    setOptimisticStates(std::move(states));
}

// ---- Feedback

void IntentExecution::feedbackTick() {
    intentPipeline_.reconcileFeedback(services_.published.windows, services_.published.orderedWindowIDs,
                                      windowsOfEndedQuits());
    mirrorFeedbackEntries();
    const auto now = services_.clock.uptime();
    pruneOptimisticStates(now);
    settleHolds_.flush(now);
    updateFeedbackTimer();
}

// The windows of the quits still pending whose process has ended; the pids of quits settled or replaced go.
std::set<std::string> IntentExecution::windowsOfEndedQuits() {
    const auto& entries = intentPipeline_.feedbackState().entriesByWindowID;
    std::erase_if(quitPidsByWindowID_, [&](const auto& quit) {
        const auto entry = entries.find(quit.first);
        return entry == entries.end() || entry->second.action != UserIntentAction::quit ||
               entry->second.phase != IntentFeedbackState::FeedbackPhase::pending;
    });
    std::set<std::string> ended;
    for (const auto& [windowID, pid] : quitPidsByWindowID_) {
        if (!services_.processes.isAlive(pid))
            ended.insert(windowID);
    }
    return ended;
}

void IntentExecution::updateFeedbackTimer() {
    const bool pending =
        !intentPipeline_.feedbackState().entriesByWindowID.empty() || !optimisticStatesByWindowID_.empty();
    if (!hooks_.isStarted() || !pending) {
        feedbackTimer_.cancel();
        return;
    }
    if (!feedbackTimer_.isActive())
        feedbackTimer_ =
            services_.scheduler.every(kFeedbackInterval, lifetime_.token().guard([this] { feedbackTick(); }));
}

void IntentExecution::stop() {
    feedbackTimer_.cancel();
    settleHolds_.clear();
}

void IntentExecution::pruneOptimisticStates(platform::TimeInterval now) {
    if (optimisticStatesByWindowID_.empty())
        return;
    OptimisticStates kept;
    for (const auto& [windowID, state] : optimisticStatesByWindowID_) {
        if (shouldKeepOptimisticState(windowID, state, now))
            kept.emplace(windowID, state);
    }
    setOptimisticStates(std::move(kept));
}

bool IntentExecution::shouldKeepOptimisticState(const std::string& windowID,
                                                const OptimisticWindowState& state,
                                                platform::TimeInterval now) const {
    const auto reason = OptimisticWindowState::clearReason(
        WindowID(windowID), state, now, services_.published.windows, optimisticStatesByWindowID_,
        hooks_.switches.handoffActiveGraceEnabled);
    if (!reason)
        return true;
    if (hooks_.switches.chipProbeEnabled) {
        chipProbeLogger_.info("optimistic-cleared windowID={} predicted={} ageMs={} reason={}",
                              {platform::pub(windowID), platform::pub(std::string(rawValue(state.status))),
                               platform::pub(wholeMilliseconds(now - state.createdAt)),
                               platform::pub(std::string(rawValue(*reason)))});
    }
    return false;
}

void IntentExecution::setOptimisticStates(OptimisticStates states) {
    if (states == optimisticStatesByWindowID_)
        return;
    optimisticStatesByWindowID_ = std::move(states);
    hooks_.optimisticStatesChanged();
}

void IntentExecution::mirrorFeedbackEntries() {
    services_.debugState.setFeedbackEntriesByWindowID(intentPipeline_.feedbackState().entriesByWindowID);
}

// ---- Minimize settle gate

bool IntentExecution::recordShowsMinimized(const WindowID& windowID) const {
    const auto& windows = services_.published.windows;
    const auto record = windows.find(windowID);
    return record != windows.end() && record->second.status == WindowStatus::minimized;
}

void IntentExecution::dispatchPlannedAction(const PlatformActionRequest& request, const UserIntent& intent) {
    if (!request.windowID || !hooks_.switches.minimizeSettleGateEnabled) {
        sendPlannedAction(request, intent);
        return;
    }
    settleHolds_.dispatch(request, intent);
}

void IntentExecution::cancelHeldAction(const WindowID& windowID, UserIntentAction incomingAction) {
    const auto heldWindowID = settleHolds_.cancel(windowID);
    // The held activation's pending entry must not block the close or quit that replaces it.
    if (heldWindowID &&
        (incomingAction == UserIntentAction::close || incomingAction == UserIntentAction::quit))
        intentPipeline_.setPhase(*heldWindowID, IntentFeedbackState::FeedbackPhase::failure,
                                 services_.clock.uptime());
}

void IntentExecution::mark(const std::optional<WindowID>& windowID, const std::string& stage,
                           const std::optional<std::string>& detail) const {
    if (services_.clickTrace && windowID)
        services_.clickTrace->mark(windowID->rawValue, stage, detail);
}

// ---- Window-action execution

void IntentExecution::sendPlannedAction(const PlatformActionRequest& request, const UserIntent& intent) {
    auto executor = actionExecutor_;
    auto windows = services_.published.windows;
    bool treatAsMinimized = false;
    AccessibilityWindowActionExecutor::FocusSuccessor handoff;
    auto& scheduler = services_.scheduler;
    const auto owner = lifetime_.token();

    if (request.kind == ActionKind::activateWindow && request.windowID) {
        // Only a minimize the runtime itself sent moments ago makes an activation treat the window as
        // minimized before its record says so.
        treatAsMinimized = settleHolds_.wasRecentlyMinimized(*request.windowID, services_.clock.uptime());
    } else if ((request.kind == ActionKind::minimizeWindow || request.kind == ActionKind::closeWindow) &&
               hooks_.switches.handoffActivePredictionEnabled) {
        handoff = [&scheduler, predict = owner.guard([this](const WindowID& next) {
            predictActiveHandoff(next);
        })](const WindowID& next) { scheduler.post([predict, next]() mutable { predict(next); }); };
    }

    auto complete = owner.guard([this](const WindowID& windowID, ActionKind kind, bool succeeded) {
        completePlannedAction(windowID, kind, succeeded);
    });
    const std::optional<std::string> sessionKey =
        request.windowID ? std::optional(request.windowID->rawValue) : std::nullopt;
    const std::uint64_t serial = sessionKey ? laterActions_->send(*sessionKey) : 0;
    services_.windowActionQueue().async([executor = std::move(executor), request,
                                         windows = std::move(windows), treatAsMinimized,
                                         handoff = std::move(handoff), clickTrace = services_.clickTrace,
                                         &scheduler, complete = std::move(complete),
                                         intentWindowID = intent.windowID, sessionKey,
                                         laterActions = laterActions_, serial] {
        if (clickTrace)
            clickTrace->mark(sessionKey, "execStart");
        const auto superseded = [&] { return sessionKey && laterActions->supersedes(*sessionKey, serial); };
        const bool succeeded = executor.windowExecutor->execute(request, windows, treatAsMinimized, handoff,
                                                                executor.switches, superseded);
        if (sessionKey)
            laterActions->finish(*sessionKey);
        if (clickTrace && clickTrace->isEnabled() && sessionKey)
            clickTrace->finish(*sessionKey, succeeded);
        scheduler.post([complete, intentWindowID, kind = request.kind, succeeded]() mutable {
            complete(intentWindowID, kind, succeeded);
        });
    });
}

void IntentExecution::completePlannedAction(const WindowID& intentWindowID, ActionKind kind, bool succeeded) {
    intentPipeline_.complete(intentWindowID, kind, succeeded);
    mirrorFeedbackEntries();
    updateFeedbackTimer();
}

} // namespace wrenfold
