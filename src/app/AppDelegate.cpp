#include "app/AppDelegate.h"

#include "accessibility/AXElementCache.h"
#include "accessibility/PermissionService.h"
#include "accessibility/WindowSubscriptionLedger.h"
#include "app/PermissionRecoveryCoordinator.h"
#include "app/PermissionWatchdog.h"
#include "chips/AppMenuFragments.h"
#include "chips/ChipAnimationTrace.h"
#include "chips/DocumentUsageStore.h"
#include "diagnostics/ClickLatencyTrace.h"
#include "diagnostics/DiagnosticsSwitches.h"
#include "diagnostics/HoverTrace.h"
#include "diagnostics/IssueLog.h"
#include "diagnostics/MainLoopStallProbe.h"
#include "diagnostics/RandomUuid.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "diagnostics/WindowInventoryLogConfiguration.h"
#include "drawer/DrawerApps.h"
#include "feedback/DebugConsoleWindow.h"
#include "feedback/DiagnosticsCollector.h"
#include "feedback/WebsiteFeedbackSubmitter.h"
#include "folders/PinnedFolderAssembly.h"
#include "folders/PinnedFolderStore.h"
#include "fullscreen/OverlaySpaceHost.h"
#include "inventory/AppTracker.h"
#include "model/AppDisplayNameCache.h"
#include "model/AppNameRegistry.h"
#include "model/EnvironmentSwitch.h"
#include "panels/DiagnosticVisibilityRecorder.h"
#include "panels/PanelServices.h"
#include "panels/SystemResizeCursor.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "platform/AppActivation.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "platform/Displays.h"
#include "platform/Environment.h"
#include "platform/LoginItems.h"
#include "platform/Paths.h"
#include "platform/UpdateFramework.h"
#include "platform/host/FreedesktopFinderScripting.h"
#include "platform/host/HostFileMovingFileSystem.h"
#include "platform/sim/SimNativeVuze.h"
#include "runtime/AppRuntime.h"
#include "settings/SettingsWindowController.h"
#include "stacks/StackPopupAssembly.h"
#include "stacks/StackPopupCoordinator.h"
#include "statusmenu/AppUpdateService.h"
#include "statusmenu/LaunchAtLoginService.h"
#include "statusmenu/NativeVuzePreferencesService.h"
#include "statusmenu/ScrollReverserMonitor.h"
#include "statusmenu/SettingsCoordinator.h"
#include "statusmenu/StatusMenuController.h"
#include "statusmenu/StatusMenuView.h"
#include "statusmenu/WelcomeGuideWindow.h"
#include "stores/AppMembershipController.h"
#include "stores/AppSettingsStore.h"
#include "stores/BadgeStore.h"
#include "stores/DisplayTopologyStore.h"
#include "stores/DrawerOrderStore.h"
#include "stores/DrawerStore.h"
#include "stores/GlobalHotKeyMonitor.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/RunningApplicationStore.h"
#include "stores/ScreenTopologySnapshot.h"
#include "stores/StripOrderStore.h"
#include "stores/VuzeBadgeReader.h"
#include "trash/TrashAndShelfAssembly.h"
#include "windowlift/WindowLiftAvoidanceController.h"

namespace wrenfold {

AppDelegate::AppDelegate(Services services)
    : services_(std::move(services)),
      installLineage_(detectInstallLineage(services_.defaults, services_.bundleIdentifier)),
      inventoryLog_(std::make_unique<WindowInventoryAnomalyLog>(
          makeInventoryLogConfiguration(services_.environment, services_.defaults, services_.paths),
          services_.queues, services_.clock, services_.log, randomUuidString())),
      elementCache_(std::make_unique<AXElementCache>()),
      clickTrace_(std::make_unique<ClickLatencyTrace>(
          DiagnosticsSwitches::fromEnvironment(services_.environment), services_.paths, services_.clock,
          services_.queues, services_.log)),
      displayTopologyStore_(
          std::make_unique<DisplayTopologyStore>(captureScreenTopology(services_.displays))),
      drawerStore_(std::make_unique<DrawerStore>(services_.defaults, services_.log)),
      messagingStore_(std::make_unique<MessagingAppStore>(services_.defaults, services_.workspace)),
      badgeReaderQueue_(services_.queues.make(std::string(platform::kBundleIdentifier) + ".badge-reader",
                                              platform::QueueKind::serial,
                                              platform::QualityOfService::utility)),
      badgeStore_(std::make_unique<BadgeStore>(
          std::make_shared<VuzeBadgeReader>(services_.accessibility, services_.workspace), *badgeReaderQueue_,
          services_.scheduler, services_.clock, services_.log,
          BadgeSwitches::fromEnvironment(services_.environment))),
      keptAppStore_(std::make_unique<KeptAppStore>(services_.defaults, services_.log)),
      drawerOrderStore_(std::make_unique<DrawerOrderStore>(services_.defaults)),
      settingsStore_(std::make_unique<AppSettingsStore>(services_.defaults)),
      pinnedFolderStore_(std::make_unique<PinnedFolderStore>(services_.defaults, services_.log,
                                                             services_.paths.home().string())),
      runningApplicationStore_(std::make_unique<RunningApplicationStore>(
          services_.workspace, services_.scheduler, services_.clock, services_.log,
          RunningApplicationStore::liveGenerationProvider(services_.processes))),
      permissionService_(
          std::make_unique<PermissionService>(PermissionService::live(services_.accessibility))),
      permissionWatchdog_(
          std::make_unique<PermissionWatchdog>(services_.scheduler, services_.queues, *permissionService_,
                                               [this](bool trusted) {
                                                   cachedAccessibilityTrusted_ = trusted;
                                                   if (permissionCoordinator_)
                                                       permissionCoordinator_->observeTrustProbe(trusted);
                                               })),
      appNames_(std::make_unique<AppNameRegistry>(services_.workspace)),
      appDisplayNames_(std::make_unique<AppDisplayNameCache>()),
      appLaunchObservations_(observeAppLaunches(services_.workspace, *appDisplayNames_, *appNames_)),
      // The registration is a member, so the handler never outlives the delegate.
      activationObservation_(services_.activation.observeDidBecomeActive([this] { didBecomeActive(); })) {
    // The Trash and the shelf, then the pinned folders, then the stack pop-ups that show both: the pop-ups'
    // grids and their items' "Move to Trash" come from the Trash-and-shelf assembly, which also gives the
    // pinned folders' grids their item menus.
    const auto trashFinder =
        std::make_shared<platform::FreedesktopFinderScripting>(services_.paths.home(), services_.volumes);
    trashAndShelf_ = std::make_unique<TrashAndShelfAssembly>(TrashAndShelfAssembly::Services{
        .clock = services_.clock,
        .scheduler = services_.scheduler,
        .queues = services_.queues,
        .log = services_.log,
        .environment = services_.environment,
        .paths = services_.paths,
        .defaults = services_.defaults,
        .workspace = services_.workspace,
        .settings = *settingsStore_,
        .folders = *pinnedFolderStore_,
        .kept = *keptAppStore_,
        .drawer = *drawerStore_,
        .finder = trashFinder,
        .directoryEvents = services_.directoryEvents,
        .volumes = services_.volumes,
        .fileIcons = services_.fileIcons,
        .fileOpener = services_.fileOpener,
        .completions = services_.completions,
        .confirmAlert = services_.confirmAlert,
        .presentAlert = [this](const std::string& title,
                               const std::string& message) { presentAlert(title, message); },
        .runtime = [this]() -> AppRuntime& { return runtime(); },
        .bundleIdentifierAt = [&workspace = services_.workspace](
                                  const std::string& path) { return bundleIdentifierAt(workspace, path); }});
    auto* trash = trashAndShelf_.get();
    const auto fileItemMenu = [trash](platform::FileOpener& opener) {
        return trash->fileItemMenuServices(opener);
    };
    pinnedFolders_ = std::make_unique<PinnedFolderAssembly>(
        PinnedFolderAssembly::Services{.clock = services_.clock,
                                       .scheduler = services_.scheduler,
                                       .queues = services_.queues,
                                       .log = services_.log,
                                       .workspace = services_.workspace,
                                       .folders = *pinnedFolderStore_,
                                       .settings = *settingsStore_,
                                       .fileSystem = std::make_shared<platform::HostFileMovingFileSystem>(),
                                       .directoryEvents = services_.directoryEvents,
                                       .fileIcons = services_.fileIcons,
                                       .appIcons = services_.appIcons,
                                       .fileOpener = services_.fileOpener,
                                       .completions = services_.completions,
                                       .fileItemMenu = fileItemMenu});
    stackPopups_ = std::make_unique<StackPopupAssembly>(StackPopupAssembly::Services{
        .clock = services_.clock,
        .scheduler = services_.scheduler,
        .queues = services_.queues,
        .log = services_.log,
        .environment = services_.environment,
        .paths = services_.paths,
        .accessibility = services_.accessibility,
        .workspace = services_.workspace,
        .settings = *settingsStore_,
        .folderStore = *pinnedFolderStore_,
        .folders = *pinnedFolders_,
        .finder = trashFinder,
        .fileIcons = services_.fileIcons,
        .fileOpener = services_.fileOpener,
        .completions = services_.completions,
        .screens = services_.screens,
        .pointer = services_.pointer,
        .panelWindowRoles = services_.panelWindowRoles,
        .makeTrashGrid =
            [trash](const StackPopupGridRequest& request) { return trash->makeTrashGridView(request); },
        .makeShelfGrid =
            [trash](const StackPopupGridRequest& request) { return trash->makeShelfGridView(request); },
        .trashPopupClosed = [trash] { trash->trashPopupDidClose(); },
        .recolourZoneGrid = &TrashAndShelfAssembly::recolourGrid,
        .fileItemMenu = fileItemMenu});
}

AppDelegate::~AppDelegate() = default;

ScreenTopologySnapshot AppDelegate::captureScreenTopology(const platform::Displays& displays) {
    ScreenTopologySnapshot snapshot;
    for (const auto& display : displays.displays()) {
        ++snapshot.physicalDisplayCount;
        // A screen whose UUID cannot be read has no place in the attribution table: no window may be
        // attributed to a display without a name.
        if (display.uuid.empty())
            continue;
        snapshot.identifiedDisplayUUIDs.push_back(display.uuid);
        snapshot.attributionTable.displays.push_back({display.uuid, display.frame, display.visibleFrame});
    }
    const auto screens = displays.displays();
    if (!screens.empty() && !screens.front().uuid.empty())
        snapshot.attributionTable.primaryUUID = screens.front().uuid;
    return snapshot;
}

IssueLog& AppDelegate::issueLog() {
    if (!issueLog_) {
        issueLog_ = std::make_unique<IssueLog>(services_.environment, services_.paths, services_.clock,
                                               services_.scheduler, services_.queues, services_.log);
    }
    return *issueLog_;
}

AppRuntime& AppDelegate::runtime() {
    if (runtime_)
        return *runtime_;
    AppTracker::Services inventory{
        .clock = services_.clock,
        .scheduler = services_.scheduler,
        .queues = services_.queues,
        .environment = services_.environment,
        .systemLog = services_.log,
        .workspace = services_.workspace,
        .accessibility = services_.accessibility,
        .windowServer = services_.windowServer,
        .displays = services_.displays,
        .processes = services_.processes,
        .inventoryLog = *inventoryLog_,
        .issueLog = issueLog(),
        .elementCache = *elementCache_,
        .subscriptionInstanceIDs = std::make_shared<WindowSubscriptionInstanceIDs>(),
        .session = services_.session,
        .printLine = services_.printLine,
        .displayTableProvider = [store = displayTopologyStore_.get()] { return store->table(); }};
    runtime_ = std::make_unique<AppRuntime>(
        AppRuntime::Services{.inventory = std::move(inventory),
                             .paths = services_.paths,
                             .clickTrace = clickTrace_.get(),
                             .hoverTrace = hoverTrace_.get(),
                             .openFinderWindow = trashAndShelf_->finderWindowOpener()},
        [weak = weak_from_this()] {
            const auto self = weak.lock();
            return self && self->cachedAccessibilityTrusted_;
        });
    return *runtime_;
}

std::string AppDelegate::appDisplayName(const std::string& bundleID) {
    return appDisplayNames_->displayName(bundleID, [this](const std::string& id) {
        return resolveAppDisplayName(services_.workspace, *appNames_, id);
    });
}

StripOrderStore& AppDelegate::stripOrderStore() {
    if (stripOrderStore_)
        return *stripOrderStore_;
    StripOrderStore::Providers providers;
    providers.keptIDs = [kept = keptAppStore_.get()] {
        const auto& ids = kept->bundleIDs();
        return StripOrderStore::KeySet(ids.begin(), ids.end());
    };
    providers.stableKeptOrder = [kept = keptAppStore_.get(), messaging = messagingStore_.get()] {
        std::vector<std::string> order;
        const auto& messagingIDs = messaging->bundleIDs();
        for (const auto& id : kept->bundleIDs()) {
            if (std::find(messagingIDs.begin(), messagingIDs.end(), id) == messagingIDs.end())
                order.push_back(id);
        }
        return order;
    };
    // The kernel's own record: the wall date less the uptime would move after a sleep or a clock step and
    // discard the saved order.
    providers.bootTime = [&processes = services_.processes] { return processes.bootTime().value_or(0); };
    stripOrderStore_ = std::make_unique<StripOrderStore>(services_.defaults, services_.clock,
                                                         std::move(providers), *inventoryLog_);
    return *stripOrderStore_;
}

AppMembershipController& AppDelegate::appMembershipController() {
    if (!appMembershipController_)
        appMembershipController_ = std::make_unique<AppMembershipController>(*keptAppStore_, *drawerStore_);
    return *appMembershipController_;
}

void AppDelegate::installStallProbe() {
    hoverTrace_ =
        std::make_unique<HoverTrace>(DiagnosticsSwitches::fromEnvironment(services_.environment),
                                     services_.paths, services_.clock, services_.queues, services_.log);
    if (!hoverTrace_->isEnabled())
        return;
    mainLoopStallProbe_ =
        std::make_unique<MainLoopStallProbe>(services_.scheduler, services_.clock, *hoverTrace_);
}

} // namespace wrenfold
