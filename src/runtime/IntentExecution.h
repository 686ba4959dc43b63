#pragma once

#include "accessibility/AccessibilityWindowActionExecutor.h"
#include "accessibility/ActionExecutionSwitches.h"
#include "model/IntentPipeline.h"
#include "model/OptimisticWindowState.h"
#include "model/PlatformActionRequest.h"
#include "model/UserIntent.h"
#include "model/VuzeSnapshot.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "runtime/LaterWindowActions.h"
#include "runtime/MinimizeSettleHolds.h"
#include "runtime/RuntimeSwitches.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace wrenfold {

namespace platform {
class Clock;
class DispatchQueue;
class Environment;
class Workspace;
} // namespace platform
class ClickLatencyTrace;
class DebugRuntimeState;
class HoverTrace;

// The platform-action executor as the runtime copies it into every execution: the window executor and the
// switches it runs with.
struct PlatformActionExecutor {
    std::shared_ptr<const AccessibilityWindowActionExecutor> windowExecutor;
    ActionExecutionSwitches switches;
};

// Intent execution: turns the user's intents into platform actions run on the window-action queue, and holds
// what the views show between an action and the system's confirmation — the optimistic window states, the
// intent feedback (mirrored to the debug state) and the activations held while a minimize settles. A feedback
// timer keeps pruning while any of it is pending. Main thread only; hand-backs outliving this object are
// dropped.
class IntentExecution {
public:
    static constexpr platform::TimeInterval kFeedbackInterval = 0.5;

    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::Workspace& workspace;
        platform::SystemLog& systemLog;
        const platform::Environment& environment;
        // What the window-action executor runs with, besides the above.
        platform::Accessibility& accessibility;
        platform::WindowServer& windowServer;
        const platform::Processes& processes;
        AXElementCache& elementCache;
        std::function<void()> openFinderWindow;
        ClickLatencyTrace* clickTrace = nullptr;
        HoverTrace* hoverTrace = nullptr;
        DebugRuntimeState& debugState;
        // The runtime's published snapshot.
        const VuzeSnapshot& published;
        // The queue the actions run on.
        std::function<platform::DispatchQueue&()> windowActionQueue;
    };

    struct Hooks {
        RuntimeSwitches switches;
        // Whether the runtime is running; the feedback timer runs only then.
        std::function<bool()> isStarted;
        // `optimisticStatesByWindowID()` changed.
        std::function<void()> optimisticStatesChanged;
    };

    IntentExecution(Services services, Hooks hooks);

    const OptimisticStates& optimisticStatesByWindowID() const { return optimisticStatesByWindowID_; }
    const IntentPipeline& intentPipeline() const { return intentPipeline_; }
    const PlatformActionExecutor& actionExecutor() const { return actionExecutor_; }
    bool hasFeedbackTimer() const { return feedbackTimer_.isActive(); }
    bool hasHeldAction(const WindowID& windowID) const { return settleHolds_.isHolding(windowID); }

    void performIntent(UserIntentAction action, const WindowID& windowID);
    void recordOptimisticState(ActionKind kind, const std::optional<WindowID>& windowID,
                               bool focusHandoffGrace);
    // The window the system will make active after a minimize or close, predicted before it confirms.
    void predictActiveHandoff(const WindowID& windowID);
    // Feedback reconciled with the published snapshot, expired predictions pruned, settled holds sent.
    void feedbackTick();
    void updateFeedbackTimer();
    // Stops the feedback timer and drops every held action.
    void stop();

private:
    std::optional<WindowStatus> effectiveStatus(const WindowID& windowID) const;
    void probeTogglePlan(const WindowID& windowID, const WindowRecord& record, ActionKind planned) const;
    void pruneOptimisticStates(platform::TimeInterval now);
    bool shouldKeepOptimisticState(const std::string& windowID, const OptimisticWindowState& state,
                                   platform::TimeInterval now) const;
    void setOptimisticStates(OptimisticStates states);
    void mirrorFeedbackEntries();
    bool recordShowsMinimized(const WindowID& windowID) const;
    void mark(const std::optional<WindowID>& windowID, const std::string& stage,
              const std::optional<std::string>& detail = std::nullopt) const;
    void dispatchPlannedAction(const PlatformActionRequest& request, const UserIntent& intent);
    void cancelHeldAction(const WindowID& windowID, UserIntentAction incomingAction);
    void sendPlannedAction(const PlatformActionRequest& request, const UserIntent& intent);
    void completePlannedAction(const WindowID& intentWindowID, ActionKind kind, bool succeeded);
    std::set<std::string> windowsOfEndedQuits();

    Services services_;
    Hooks hooks_;
    platform::Logger chipProbeLogger_;
    IntentPipeline intentPipeline_;
    PlatformActionExecutor actionExecutor_;
    OptimisticStates optimisticStatesByWindowID_;
    // The process each pending quit was sent to, by the window it was chosen on.
    std::map<std::string, platform::Pid> quitPidsByWindowID_;
    platform::TimerHandle feedbackTimer_;
    MinimizeSettleHolds settleHolds_;
    // Held with the queue's tasks, which may outlast the runtime.
    std::shared_ptr<LaterWindowActions> laterActions_ = std::make_shared<LaterWindowActions>();
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
