#pragma once

#include "app/AppInstallLocation.h"
#include "app/PermissionEffectHandler.h"
#include "inventory/AppTracker.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"
#include "platform/Workspace.h"
#include "stores/InstallLineage.h"

#include <QMetaObject>

class QWidget;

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
class AppActivation;
class AppIcons;
class Clock;
class Displays;
class DispatchQueue;
class DispatchQueues;
class Environment;
class HotKeys;
class Paths;
class Pointer;
class FileOpener;
class Processes;
class RecentDocuments;
class Scheduler;
class Screens;
class SystemLog;
class UserDefaults;
class WindowServer;
class Workspace;
} // namespace platform

class AppDisplayNameCache;
class AppMembershipController;
class AppNameRegistry;
class VuzeStripView;
struct StripHostContext;
class AppRuntime;
class AppSettingsStore;
class AXElementCache;
class BadgeStore;
class ClickLatencyTrace;
class DisplayTopologyStore;
class AppMenuFragments;
class ChipAnimationTrace;
class DocumentUsageStore;
struct MenuModel;
struct StripChip;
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
class DiagnosticVisibilityRecorder;
class SystemResizeCursor;
class TaskbarScreenOrchestrator;
struct PanelServices;
class WindowInventoryAnomalyLog;
class WindowLiftAvoidanceController;
class WindowLiftAvoidanceHost;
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
        // This application's own activation; becoming active re-checks the permission.
        platform::AppActivation& activation;
        // The running copy's bundle; its identifier is none when the bundle has none.
        std::filesystem::path bundlePath;
        std::optional<std::string> bundleIdentifier;
        AppTracker::SessionInfo session;
        // Where the tracker's reconcile lines go; standard output in the application.
        std::function<void(const std::string&)> printLine;
        // Ends the main loop, and with it the process.
        std::function<void()> quit;
        // The system's recent-documents lists; without them document usage is off.
        platform::RecentDocuments* recentDocuments = nullptr;
        // What the chip menus open files with; without it chips have no menu.
        platform::FileOpener* fileOpener = nullptr;
        // The screens and the pointer the taskbar's panels are placed by; without them no panel is built.
        platform::Screens* screens = nullptr;
        platform::Pointer* pointer = nullptr;
        // Application icons; without them every chip shows the generic application icon.
        const platform::AppIcons* appIcons = nullptr;
    };

    static constexpr std::string_view kAppsLauncherBundleID = "com.apple.apps.launcher";
    static constexpr std::string_view kFinderBundleID = "com.apple.finder";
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
    // The name chips, tooltips and menus show for an application: cached, resolved on a miss, and forgotten
    // whenever the application launches or terminates; the bundle identifier when nothing better is known.
    std::string appDisplayName(const std::string& bundleID);

    // ---- Activation and ending
    // The application came to the front: an onboarding or recovery episode re-checks the permission at once.
    void didBecomeActive();
    // The application is asked to quit; true: terminate now. Only window lift may hold the answer, while the
    // permission holds, until it has put back every window it moved; then the main loop is ended.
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
    // Nothing when there is no recent-documents service.
    DocumentUsageStore* documentUsageStore();
    // The context menu of a strip chip, built now from the runtime and the stores; nothing for a chip without
    // one or without the services menus need.
    std::optional<MenuModel> chipMenu(const StripChip& chip);
    // The strips' animation trace; it makes nothing while its switch is off.
    ChipAnimationTrace& chipAnimationTrace();
    // A strip surface over the delegate's runtime and stores (the panels host it); the runtime is built if
    // it was not yet.
    std::unique_ptr<VuzeStripView> makeStripView(const StripHostContext& context);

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
    // The taskbars on screen, from the start of the app until the permission is lost or the process ends.
    TaskbarScreenOrchestrator* panelCoordinator() const { return panelCoordinator_.get(); }
    // The units' visibility flips, for the diagnostics report; none before the taskbar started.
    const DiagnosticVisibilityRecorder* visibilityRecorder() const { return visibilityRecorder_.get(); }
    PermissionRecoveryCoordinator* permissionCoordinator() const { return permissionCoordinator_.get(); }
    // The permission guide, from the first showGuide() until closeGuide().
    PermissionOnboardingWindow* permissionWindow() const { return permissionWindow_.get(); }
    const PermissionWatchdog& permissionWatchdog() const { return *permissionWatchdog_; }
    bool hasMainLoopStallProbe() const { return mainLoopStallProbe_ != nullptr; }
    // Window lift, from the start of the taskbar until a permission recovery has put its windows back.
    WindowLiftAvoidanceController* windowLiftController() const { return windowLiftAvoidanceController_.get(); }
    // The setting's rule: off stops window lift (putting windows back), on starts it unless frozen.
    void applyWindowLiftSetting(bool enabled);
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
    void subscribeAppearance();
    void logPermissionLaunch(AppInstallLocation location, bool trusted) const;
    void createEdgeToggleHotKey();
    void subscribeMessagingAndBadges();
    void cancelMessagingAndBadgeSubscriptions();
    void startWindowLift();
    void stopWindowLift();
    void stopDocumentUsage();
    void startScreenOrchestrator();
    void stopScreenOrchestrator();

    Services services_;

    // Built by the constructor, in this order.
    InstallLineage installLineage_;
    std::unique_ptr<WindowInventoryAnomalyLog> inventoryLog_;
    // Shared by the tracker and the runtime's executor; declared before the runtime so they outlive it.
    std::unique_ptr<IssueLog> issueLog_;
    std::unique_ptr<AXElementCache> elementCache_;
    std::unique_ptr<HoverTrace> hoverTrace_;
    std::unique_ptr<ClickLatencyTrace> clickTrace_;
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
    // Applies every appearance setting the user picks, for the life of the process.
    QMetaObject::Connection appearanceSubscription_;
    std::unique_ptr<PermissionService> permissionService_;
    AppInstallLocation installLocation_ = AppInstallLocation::other;
    std::unique_ptr<PermissionRecoveryCoordinator> permissionCoordinator_;
    // Runs the 5 s trust probe on its own queue and drops stale results.
    std::unique_ptr<PermissionWatchdog> permissionWatchdog_;
    bool cachedAccessibilityTrusted_ = false;
    bool hasStartedApp_ = false;
    std::optional<PermissionActivationPolicy> activationPolicy_;

    // The applications' own names, for recognising a messaging application's main window, and the names
    // shown for them; both are refreshed by the launch and termination observer for as long as it lives.
    std::unique_ptr<AppNameRegistry> appNames_;
    std::unique_ptr<AppDisplayNameCache> appDisplayNames_;
    std::vector<platform::WorkspaceObservation> appLaunchObservations_;
    platform::WorkspaceObservation activationObservation_;
    // What every strip surface shares: display names, the messaging log, appearance and icons.
    struct StripKit;
    std::shared_ptr<StripKit> stripKit_;
    bool hasFinishedLaunching_ = false;
    std::unique_ptr<DocumentUsageStore> documentUsageStore_;
    std::unique_ptr<AppMenuFragments> menuFragments_;
    std::unique_ptr<ChipAnimationTrace> chipAnimationTrace_;
    bool hasLoggedNoRecentDocuments_ = false;
    // Forces the older copies that ignored the request to quit.
    platform::TimerHandle forceTerminateTimer_;
    // What window lift protects: the strips' screens (AppDelegate+WindowLift.cpp). Declared before the
    // controller, which holds it weakly.
    std::shared_ptr<WindowLiftAvoidanceHost> windowLiftHost_;
    std::unique_ptr<WindowLiftAvoidanceController> windowLiftAvoidanceController_;
    QMetaObject::Connection windowLiftSettingSubscription_;
    // Set while a quit waits for window lift to put windows back.
    bool terminationPending_ = false;
    // The taskbar units and what they share; the orchestrator goes first.
    std::unique_ptr<SystemResizeCursor> resizeCursor_;
    std::unique_ptr<DiagnosticVisibilityRecorder> visibilityRecorder_;
    std::unique_ptr<PanelServices> panelServices_;
    std::unique_ptr<TaskbarScreenOrchestrator> panelCoordinator_;
    // Last, so it goes before the coordinator it observes.
    std::shared_ptr<PermissionOnboardingWindow> permissionWindow_;
};

} // namespace wrenfold
