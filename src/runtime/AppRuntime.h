#pragma once

#include "accessibility/AccessibilityWindowActionExecutor.h"
#include "accessibility/ActionExecutionSwitches.h"
#include "inventory/AppTrackerServices.h"
#include "model/CanonicalText.h"
#include "model/IntentPipeline.h"
#include "model/OptimisticWindowState.h"
#include "model/PlatformActionRequest.h"
#include "model/StripItem.h"
#include "model/UserIntent.h"
#include "model/VuzeSnapshot.h"
#include "model/WindowDisplayAttribution.h"
#include "model/WindowTitleSettle.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Lifetime.h"
#include "platform/Processes.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "runtime/AppearanceActivation.h"
#include "runtime/LaunchSessions.h"
#include "runtime/MinimizeSettleHolds.h"
#include "runtime/RuntimeSwitches.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace wrenfold {

namespace platform {
class DispatchQueue;
class Paths;
} // namespace platform
class AppTracker;
class ClickLatencyTrace;
class DebugRuntimeState;
class DebugSnapshotExport;
class HoverTrace;
class TitleSettling;
class WindowDisplayMoves;

// The platform-action executor as the runtime copies it into every execution: the window executor and the
// switches it runs with.
struct PlatformActionExecutor {
    std::shared_ptr<const AccessibilityWindowActionExecutor> windowExecutor;
    ActionExecutionSwitches switches;
};

// The app runtime: republishes the tracker's inventory, turns the user's intents into platform actions run
// on the window-action queue, and holds what the views show between an action and the system's confirmation
// (optimistic window states, intent feedback, held activations). Main thread only; everything it schedules
// refers to it weakly.
class AppRuntime final : public QObject {
    Q_OBJECT

public:
    using Windows = VuzeSnapshot::Windows;

    struct Services {
        // What the tracker runs with; the executor shares its services and its element cache.
        AppTrackerServices inventory;
        const platform::Paths& paths;
        ClickLatencyTrace* clickTrace = nullptr;
        HoverTrace* hoverTrace = nullptr;
        // Opens a new Finder window when Finder is activated without one; runs on the window-action queue.
        std::function<void()> openFinderWindow = {};
    };

    static constexpr platform::TimeInterval kFeedbackInterval = 0.5;
    // Under this program's bundle identifier, like every queue label it owns.
    static inline const std::string kWindowActionQueueLabel =
        std::string(platform::kBundleIdentifier) + ".window-action";

    // `debugState` may be null, and then the runtime makes its own. Construction starts nothing.
    AppRuntime(Services services, std::function<bool()> isAccessibilityTrusted,
               std::shared_ptr<DebugRuntimeState> debugState = nullptr, QObject* parent = nullptr);
    ~AppRuntime() override;
    AppRuntime(const AppRuntime&) = delete;
    AppRuntime& operator=(const AppRuntime&) = delete;

    void start();
    void shutdown();
    // Writes the taskbar debug report of the published inventory; the outcome goes to the log only.
    void exportDebugSnapshot() const;
    bool isStarted() const { return snapshotSubscription_.has_value(); }

    // ---- Published state
    const VuzeSnapshot& snapshot() const { return snapshot_; }
    bool hasRequiredPermissions() const { return hasRequiredPermissions_; }
    const OptimisticStates& optimisticStatesByWindowID() const { return optimisticStatesByWindowID_; }
    // Chips whose label keeps an older title while the window's title keeps changing.
    const std::map<std::string, std::string>& heldLabelTitlesByChipID() const;
    DebugRuntimeState& debugState() const { return *debugState_; }
    const TitleSettling& titleSettling() const { return *titleSettling_; }
    AppTracker& tracker() { return *tracker_; }
    const IntentPipeline& intentPipeline() const { return intentPipeline_; }
    const PlatformActionExecutor& actionExecutor() const { return actionExecutor_; }

    // ---- Snapshot application and feedback
    void applySnapshot(VuzeSnapshot snapshot);
    void pruneOptimisticStates(platform::TimeInterval now);
    bool shouldKeepOptimisticState(const std::string& windowID, const OptimisticWindowState& state,
                                   platform::TimeInterval now) const;
    void updateFeedbackTimer();
    void feedbackTick();
    bool hasFeedbackTimer() const { return feedbackTimer_.isActive(); }

    // ---- Activation when a window appears
    using AppearanceFinder = AppearanceActivation::Finder;
    // Activates the window `finder` picks, now or from a later snapshot, unless `timeout` seconds pass first.
    // A new request replaces a waiting one.
    void activateWhenWindowAppears(AppearanceFinder finder, platform::TimeInterval timeout);
    const AppearanceActivation& appearance() const { return *appearance_; }

    // ---- Launching applications
    // Opens the application, or reopens a running windowless instance; false when the request was rejected.
    bool launchApp(const std::string& bundleID) { return launchSessions_.launch(bundleID); }
    const std::set<std::string>& launchingBundleIDs() const { return launchSessions_.bundleIDs(); }

    // ---- Intents
    void performIntent(UserIntentAction action, const WindowID& windowID);
    std::optional<WindowStatus> effectiveStatus(const WindowID& windowID) const;
    void recordOptimisticState(ActionKind kind, const std::optional<WindowID>& windowID,
                               bool focusHandoffGrace);

    // ---- Minimize settle gate
    void dispatchPlannedAction(const PlatformActionRequest& request, const UserIntent& intent);
    void cancelHeldAction(const WindowID& windowID, UserIntentAction incomingAction);
    bool hasHeldAction(const WindowID& windowID) const { return settleHolds_.isHolding(windowID); }

    // ---- Window-action execution
    void sendPlannedAction(const PlatformActionRequest& request, const UserIntent& intent);
    void completePlannedAction(const WindowID& intentWindowID, ActionKind kind, bool succeeded);
    void predictActiveHandoff(const WindowID& windowID);

    // ---- Moving a window to another display (a chip dropped on another display's strip)
    void moveWindow(const std::optional<StripItem>& item, const std::string& chipID,
                    const std::string& bundleID, const std::string& targetDisplayUUID);
    const std::map<std::string, std::string>& noWindowHomeByBundle() const;

Q_SIGNALS:
    void snapshotChanged();
    void hasRequiredPermissionsChanged();
    void optimisticStatesChanged();
    void heldLabelTitlesChanged();
    void launchingBundleIDsChanged();
    void noWindowHomeByBundleChanged();

private:
    // Work that comes back later, on the main thread, and does nothing once the runtime is gone.
    template <class F> auto weakly(F work) const { return lifetime_.token().guard(std::move(work)); }

    void refreshPermissions();
    void setOptimisticStates(OptimisticStates states);
    void mirrorFeedbackEntries();
    bool recordShowsMinimized(const WindowID& windowID) const;
    void mark(const std::optional<WindowID>& windowID, const std::string& stage,
              const std::optional<std::string>& detail = std::nullopt) const;
    platform::DispatchQueue& windowActionQueue();


    // The services the runtime uses itself, held once; the tracker keeps its own.
    platform::Clock& clock_;
    platform::Scheduler& scheduler_;
    platform::DispatchQueues& queues_;
    const platform::Environment& environment_;
    platform::SystemLog& systemLog_;
    platform::Workspace& workspace_;
    platform::Accessibility& accessibility_;
    platform::WindowServer& windowServer_;
    platform::Processes& processes_;
    AXElementCache& elementCache_;
    const platform::Paths& paths_;
    ClickLatencyTrace* clickTrace_;
    HoverTrace* hoverTrace_;
    DisplayTableProvider displayTableProvider_;
    platform::Lifetime lifetime_;
    // Read once, when the runtime is built.
    RuntimeSwitches switches_;

    VuzeSnapshot snapshot_;
    bool hasRequiredPermissions_ = false;
    std::shared_ptr<DebugRuntimeState> debugState_;
    OptimisticStates optimisticStatesByWindowID_;
    IntentPipeline intentPipeline_;
    PlatformActionExecutor actionExecutor_;
    std::function<bool()> isAccessibilityTrusted_;
    std::optional<QMetaObject::Connection> snapshotSubscription_;
    std::uint64_t subscriptionGeneration_ = 0;
    // A turn that delivers the tracker's newest snapshot is posted and has not run yet.
    bool snapshotDeliveryPending_ = false;
    platform::TimerHandle feedbackTimer_;
    std::optional<platform::TimeInterval> startedAt_;
    platform::Logger chipProbeLogger_;
    MinimizeSettleHolds settleHolds_;
    std::shared_ptr<platform::DispatchQueue> windowActionQueue_;
    LaunchSessions launchSessions_;

    std::unique_ptr<AppTracker> tracker_;
    // The parts below drive the tracker, so they are built after it and go before it.
    std::unique_ptr<WindowDisplayMoves> displayMoves_;
    std::unique_ptr<TitleSettling> titleSettling_;
    std::unique_ptr<AppearanceActivation> appearance_;
    std::unique_ptr<DebugSnapshotExport> debugSnapshotExport_;
};

} // namespace wrenfold
