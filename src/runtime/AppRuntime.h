#pragma once

#include "inventory/AppTrackerServices.h"
#include "inventory/SnapshotPublication.h"
#include "model/IntentPipeline.h"
#include "model/OptimisticWindowState.h"
#include "model/StripItem.h"
#include "model/UserIntent.h"
#include "model/VuzeSnapshot.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Lifetime.h"
#include "runtime/AppearanceActivation.h"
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
class ProcessLauncher;
} // namespace platform
class AppTracker;
class ClickLatencyTrace;
class DebugRuntimeState;
class DebugSnapshotExport;
class HoverTrace;
class IntentExecution;
class LaunchSessions;
class TitleSettling;
class WindowDisplayMoves;

// The app runtime: republishes the tracker's inventory and drives the parts that act on it. Each published
// snapshot goes, in this order, to the display moves (windowless homes), the launch sessions, title
// settling, the permission check, intent execution (feedback and predictions) and a waiting activation.
// The user's requests enter here and go to the part that owns them. Main thread only; everything it
// schedules refers to it weakly.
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
        // Start a kept program without a bundle: what starts it, and the command line kept for it.
        platform::ProcessLauncher* launcher = nullptr;
        std::function<std::vector<std::string>(const std::string& bundleID)> launchCommand = {};
    };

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
    // The tracker's published inventory: one copy of the records, brought up to date on the runtime's turn.
    const VuzeSnapshot& snapshot() const;
    // The chips of the published snapshot, made once per publication for everyone who reads them; an item
    // that did not change is the one the publication before shared.
    const std::vector<SharedStripItem>& items() const { return items_; }
    // Counts publications that changed which windows the snapshot lists (not their order or records).
    std::uint64_t windowSetGeneration() const { return windowSetGeneration_; }
    // Whether anything was published yet: until the first turn after the start, the snapshot lists nothing.
    bool hasPublished() const { return hasPublished_; }
    bool hasRequiredPermissions() const { return hasRequiredPermissions_; }
    const OptimisticStates& optimisticStatesByWindowID() const;
    // Chips whose label keeps an older title while the window's title keeps changing.
    const std::map<std::string, std::string>& heldLabelTitlesByChipID() const;
    // The display each windowless application's chip was dropped on, until a window of it appears.
    const std::map<std::string, std::string>& noWindowHomeByBundle() const;
    const std::set<std::string>& launchingBundleIDs() const;
    DebugRuntimeState& debugState() const { return *debugState_; }
    const IntentPipeline& intentPipeline() const;

    // ---- The parts
    AppTracker& tracker() { return *tracker_; }
    IntentExecution& intents() { return *intents_; }
    const TitleSettling& titleSettling() const { return *titleSettling_; }
    const AppearanceActivation& appearance() const { return *appearance_; }

    // Publishes a snapshot and runs every part's reaction to it.
    void applySnapshot(const VuzeSnapshot& latest);

    // ---- Requests
    void performIntent(UserIntentAction action, const WindowID& windowID);
    using AppearanceFinder = AppearanceActivation::Finder;
    // Activates the window `finder` picks, now or from a later snapshot, unless `timeout` seconds pass first.
    // A new request replaces a waiting one.
    void activateWhenWindowAppears(AppearanceFinder finder, platform::TimeInterval timeout);
    // Opens the application, or reopens a running windowless instance; false when the request was rejected.
    bool launchApp(const std::string& bundleID);
    // The dragged chip: its strip item when it has one, its identifier and its bundle identifier. A window
    // chip moves its window to the display; a windowless chip makes the display its application's home.
    void moveWindow(const std::optional<StripItem>& item, const std::string& chipID,
                    const std::string& bundleID, const std::string& targetDisplayUUID);

Q_SIGNALS:
    void snapshotChanged();
    void hasRequiredPermissionsChanged();
    void optimisticStatesChanged();
    void heldLabelTitlesChanged();
    void launchingBundleIDsChanged();
    void noWindowHomeByBundleChanged();

private:
    std::unique_ptr<LaunchSessions> makeLaunchSessions(const Services& services);
    std::unique_ptr<IntentExecution> makeIntentExecution(const Services& services);
    std::unique_ptr<TitleSettling> makeTitleSettling();
    std::unique_ptr<AppearanceActivation> makeAppearanceActivation(const Services& services);
    std::unique_ptr<WindowDisplayMoves> makeWindowDisplayMoves(const Services& services);
    // Every part's reaction to a publication, and the runtime's signal when the snapshot changed.
    void afterPublication(SnapshotPublication::Outcome outcome);
    void refreshPermissions();
    // Made on first use, shared by intent execution and the display moves.
    platform::DispatchQueue& windowActionQueue();

    // The services the runtime uses itself, held once; the tracker and each part keep their own.
    platform::Clock& clock_;
    platform::Scheduler& scheduler_;
    platform::DispatchQueues& queues_;
    // Read once, when the runtime is built.
    RuntimeSwitches switches_;
    std::function<bool()> isAccessibilityTrusted_;
    std::shared_ptr<DebugRuntimeState> debugState_;

    std::vector<SharedStripItem> items_;
    std::uint64_t windowSetGeneration_ = 0;
    bool hasPublished_ = false;
    bool hasRequiredPermissions_ = false;
    std::optional<QMetaObject::Connection> snapshotSubscription_;
    std::uint64_t subscriptionGeneration_ = 0;
    // The turn that delivers the tracker's newest snapshot, active while it has not run yet.
    platform::TimerHandle snapshotDelivery_;
    std::optional<platform::TimeInterval> startedAt_;
    std::shared_ptr<platform::DispatchQueue> windowActionQueue_;

    // The tracker first: the parts drive it, so they are built after it and go before it.
    std::unique_ptr<AppTracker> tracker_;
    std::unique_ptr<LaunchSessions> launchSessions_;
    std::unique_ptr<IntentExecution> intents_;
    std::unique_ptr<TitleSettling> titleSettling_;
    std::unique_ptr<AppearanceActivation> appearance_;
    std::unique_ptr<WindowDisplayMoves> displayMoves_;
    std::unique_ptr<DebugSnapshotExport> debugSnapshotExport_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
