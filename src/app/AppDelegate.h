#pragma once

#include "app/AppInstallLocation.h"
#include "app/PermissionEffectHandler.h"
#include "diagnostics/SessionInfo.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"
#include "stores/InstallLineage.h"

#include <QMetaObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Accessibility;
class Clock;
class Displays;
class DispatchQueue;
class DispatchQueues;
class Environment;
class HotKeys;
class Paths;
class Processes;
class Scheduler;
class SystemLog;
class UserDefaults;
class WindowServer;
class Workspace;
} // namespace platform

class AppMembershipController;
class AppNameRegistry;
class AppRuntime;
class AppSettingsStore;
class AXElementCache;
class BadgeStore;
class DisplayTopologyStore;
class DrawerOrderStore;
class DrawerStore;
class GlobalHotKeyMonitor;
class HoverTrace;
class IssueLog;
class KeptAppStore;
class MainLoopStallProbe;
class MessagingAppStore;
class PermissionOnboardingWindow;
class PermissionRecoveryCoordinator;
class PermissionWatchdog;
class RunningApplicationStore;
class StripOrderStore;
class WindowInventoryAnomalyLog;
struct PermissionService;
struct ScreenTopologySnapshot;
struct VuzeSnapshot;

// The owner of every long-lived object of the process: it builds the persisted stores, prepares the launch,
// starts the taskbar once the Accessibility permission is granted and puts it away again. It performs the
// permission coordinator's effects, so it lives in a shared pointer the coordinator holds weakly. Main thread
// only; closures handed to other objects hold it weakly.
class AppDelegate final : public PermissionEffectHandler, public std::enable_shared_from_this<AppDelegate> {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        const platform::Environment& environment;
        platform::SystemLog& log;
        platform::UserDefaults& defaults;
        const platform::Paths& paths;
        platform::Workspace& workspace;
        platform::Accessibility& accessibility;
        platform::WindowServer& windowServer;
        platform::Displays& displays;
        platform::Processes& processes;
        platform::HotKeys& hotKeys;
        // The running copy's bundle; its identifier is none when the bundle has none.
        std::filesystem::path bundlePath;
        std::optional<std::string> bundleIdentifier;
        SessionInfo session;
        // Where the tracker's reconcile lines go; standard output in the application.
        std::function<void(const std::string&)> printLine;
        // Ends the main loop, and with it the process.
        std::function<void()> quit;
    };

    static constexpr platform::TimeInterval kForceTerminateDelay = 3.0;

    explicit AppDelegate(Services services);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // ---- Launch
    // Everything that must exist whether or not the permission is granted, ending with the coordinator's
    // launch event. Runs once.
    void finishLaunching();
    // Asks the other copies of this application to quit, and forces those still running 3 s later.
    void terminateOtherInstances();
    // The hot key's action: auto-hide off, or back to the last delay it had.
    void toggleEdgeAutoHide();

    // ---- Running
    void autoRegisterMessagingApps(const std::set<std::string>& running, const VuzeSnapshot& snapshot);
    void updateBadgeContext(const std::vector<std::string>& drawer, const std::set<std::string>& running);
    bool isMessagingApp(const std::string& bundleID);

    // ---- Activation and ending
    // The application came to the front: an onboarding or recovery episode re-checks the permission at once.
    void didBecomeActive();
    // The application is asked to quit; true: terminate now. Only window lift, while it puts moved windows
    // back, may hold the answer, and it does not run on this platform: the answer is always true.
    bool shouldTerminate();
    // The one way to quit (a signal, the permission coordinator): asks shouldTerminate() and ends the main
    // loop when it answers now. The main loop's end then runs willTerminate().
    void requestTermination();
    void willTerminate();

    // ---- PermissionEffectHandler
    void setActivationPolicy(PermissionActivationPolicy policy) override;
    void startApp() override;
    void showGuide() override;
    void updateGuide() override;
    void closeGuide() override;
    void startWatchdog() override;
    void stopWatchdog() override;
    void freezeLift() override;
    void unfreezeLift() override;
    void suspendPanelsAndStores() override;
    void releaseHotKey() override;
    void registerHotKey() override;
    void terminateSelf() override;
    void openApplicationsFolder() override;
    void openAccessibilitySettings() override;
    void restoreLiftedWindows(PermissionEpisode episode, std::function<void()> completion) override;
    void launchNewInstance(PermissionEpisode episode, std::function<void(LaunchResult)> completion) override;

    // ---- Lazily built objects (built on first access, then kept)
    AppRuntime& runtime();
    StripOrderStore& stripOrderStore();
    AppMembershipController& appMembershipController();
    IssueLog& issueLog();

    // ---- State
    InstallLineage installLineage() const { return installLineage_; }
    AppInstallLocation installLocation() const { return installLocation_; }
    bool cachedAccessibilityTrusted() const { return cachedAccessibilityTrusted_; }
    bool hasStartedApp() const { return hasStartedApp_; }
    std::optional<PermissionActivationPolicy> activationPolicy() const { return activationPolicy_; }
    bool hasRuntime() const { return runtime_ != nullptr; }
    WindowInventoryAnomalyLog& inventoryLog() { return *inventoryLog_; }
    DisplayTopologyStore& displayTopologyStore() { return *displayTopologyStore_; }
    DrawerStore& drawerStore() { return *drawerStore_; }
    MessagingAppStore& messagingStore() { return *messagingStore_; }
    BadgeStore& badgeStore() { return *badgeStore_; }
    KeptAppStore& keptAppStore() { return *keptAppStore_; }
    DrawerOrderStore& drawerOrderStore() { return *drawerOrderStore_; }
    AppSettingsStore& settingsStore() { return *settingsStore_; }
    RunningApplicationStore& runningApplicationStore() { return *runningApplicationStore_; }
    GlobalHotKeyMonitor* edgeToggleHotKey() const { return edgeToggleHotKey_.get(); }
    PermissionRecoveryCoordinator* permissionCoordinator() const { return permissionCoordinator_.get(); }
    // The permission guide, from the first showGuide() until closeGuide().
    PermissionOnboardingWindow* permissionWindow() const { return permissionWindow_.get(); }
    const PermissionWatchdog& permissionWatchdog() const { return *permissionWatchdog_; }
    bool hasMainLoopStallProbe() const { return mainLoopStallProbe_ != nullptr; }
    bool hasMessagingSubscriptions() const {
        return messagingAutoRegisterSubscription_.size() + badgeContextSubscription_.size() > 0;
    }

    // The displays as the window server reports them now.
    static ScreenTopologySnapshot captureScreenTopology(const platform::Displays& displays);
    // Translocated, in an Applications folder, on a read-only volume, or anywhere else.
    static AppInstallLocation decideInstallLocation(const std::filesystem::path& bundlePath,
                                                    const std::filesystem::path& home,
                                                    const PermissionService& service);

private:
    void installStallProbe();
    void seedFirstRun();
    void logPermissionLaunch(AppInstallLocation location, bool trusted) const;
    void createEdgeToggleHotKey();
    void subscribeMessagingAndBadges();
    void cancelMessagingAndBadgeSubscriptions();

    Services services_;

    // Built by the constructor, in this order.
    InstallLineage installLineage_;
    std::unique_ptr<WindowInventoryAnomalyLog> inventoryLog_;
    // Shared by the tracker and the runtime's executor; declared before the runtime so they outlive it.
    std::unique_ptr<IssueLog> issueLog_;
    std::unique_ptr<AXElementCache> elementCache_;
    std::unique_ptr<HoverTrace> hoverTrace_;
    std::unique_ptr<DisplayTopologyStore> displayTopologyStore_;
    std::unique_ptr<AppRuntime> runtime_;
    std::unique_ptr<DrawerStore> drawerStore_;
    std::unique_ptr<MessagingAppStore> messagingStore_;
    std::shared_ptr<platform::DispatchQueue> badgeReaderQueue_;
    std::unique_ptr<BadgeStore> badgeStore_;
    std::unique_ptr<KeptAppStore> keptAppStore_;
    std::unique_ptr<StripOrderStore> stripOrderStore_;
    std::unique_ptr<DrawerOrderStore> drawerOrderStore_;
    std::unique_ptr<AppSettingsStore> settingsStore_;
    std::unique_ptr<RunningApplicationStore> runningApplicationStore_;
    std::unique_ptr<AppMembershipController> appMembershipController_;
    std::unique_ptr<GlobalHotKeyMonitor> edgeToggleHotKey_;
    std::unique_ptr<MainLoopStallProbe> mainLoopStallProbe_;
    std::vector<QMetaObject::Connection> messagingAutoRegisterSubscription_;
    std::vector<QMetaObject::Connection> badgeContextSubscription_;
    std::unique_ptr<PermissionService> permissionService_;
    AppInstallLocation installLocation_ = AppInstallLocation::other;
    std::unique_ptr<PermissionRecoveryCoordinator> permissionCoordinator_;
    // Runs the 5 s trust probe on its own queue and drops stale results.
    std::unique_ptr<PermissionWatchdog> permissionWatchdog_;
    bool cachedAccessibilityTrusted_ = false;
    bool hasStartedApp_ = false;
    std::optional<PermissionActivationPolicy> activationPolicy_;

    // The applications' own names, for recognising a messaging application's main window.
    std::unique_ptr<AppNameRegistry> appNames_;
    bool hasFinishedLaunching_ = false;
    // Forces the older copies that ignored the request to quit.
    platform::TimerHandle forceTerminateTimer_;
    // Last, so it goes before the coordinator it observes.
    std::shared_ptr<PermissionOnboardingWindow> permissionWindow_;
};

} // namespace wrenfold
