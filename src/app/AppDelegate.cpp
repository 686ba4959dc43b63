#include "app/AppDelegate.h"

#include "platform/DesktopEventSounds.h"
#include "settings/InterfaceTranslation.h"

#include "accessibility/AXElementCache.h"
#include "accessibility/WindowSubscriptionLedger.h"
#include "app/PermissionFlow.h"
#include "app/SettingsOpeningDecision.h"
#include "chips/ChipMenuAssembly.h"
#include "diagnostics/IssueLog.h"
#include "diagnostics/ProcessDiagnostics.h"
#include "drawer/DrawerAssembly.h"
#include "feedback/FeedbackAssembly.h"
#include "folders/PinnedFolderAssembly.h"
#include "folders/PinnedFolderCoverStore.h"
#include "inventory/AppTracker.h"
#include "model/ApplicationNames.h"
#include "model/EnvironmentSwitch.h"
#include "panels/DiagnosticVisibilityRecorder.h"
#include "panels/PanelFullscreenAssembly.h"
#include "panels/PanelServices.h"
#include "panels/SystemResizeCursor.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "panels/TaskbarUnits.h"
#include "platform/AppActivation.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "platform/Displays.h"
#include "platform/Environment.h"
#include "platform/FreePageRelease.h"
#include "platform/Paths.h"
#include "platform/SystemLog.h"
#include "platform/host/FreedesktopFinderScripting.h"
#include "platform/host/HostFileMovingFileSystem.h"
#include "runtime/AppRuntime.h"
#include "settings/SettingsAssembly.h"
#include "stacks/StackPopupAssembly.h"
#include "stacks/StackPopupCoordinator.h"
#include "statusmenu/ScrollReverserMonitor.h"
#include "statusmenu/StatusMenuAssembly.h"
#include "stores/AppMembershipController.h"
#include "stores/AppSettingsStore.h"
#include "stores/AppStores.h"
#include "stores/BadgeStore.h"
#include "stores/DisplayTopologyStore.h"
#include "stores/DrawerOrderStore.h"
#include "stores/DrawerStore.h"
#include "stores/GlobalHotKeyMonitor.h"
#include "stores/KeptAppStore.h"
#include "stores/KeptLaunchCommands.h"
#include "stores/MessagingAppStore.h"
#include "stores/MessagingSubscriptions.h"
#include "stores/RunningApplicationStore.h"
#include "stores/ScreenTopologySnapshot.h"
#include "stores/StripOrderStore.h"
#include "stores/VuzeBadgeReader.h"
#include "strip/StripAssembly.h"
#include "strip/StripChip.h"
#include "strip/VuzeStripView.h"
#include "trash/ShelfStore.h"
#include "trash/TrashAndShelfAssembly.h"
#include "trash/TrashStateStore.h"
#include "windowlift/WindowLiftAssembly.h"

#include <QPointer>

namespace wrenfold {

AppDelegate::AppDelegate(Services services)
    : services_(std::move(services)), translation_(std::make_unique<InterfaceTranslation>(
                                          services_.defaults, services_.environment, services_.log)),
      installLineage_(detectInstallLineage(services_.defaults, services_.bundleIdentifier)),
      diagnostics_(std::make_unique<ProcessDiagnostics>(
          ProcessDiagnostics::Services{.clock = services_.clock,
                                       .scheduler = services_.scheduler,
                                       .queues = services_.queues,
                                       .environment = services_.environment,
                                       .log = services_.log,
                                       .defaults = services_.defaults,
                                       .paths = services_.paths,
                                       .mainThreadSchedule = services_.mainThreadSchedule})),
      elementCache_(std::make_unique<AXElementCache>()),
      stores_(std::make_unique<AppStores>(
          AppStores::Services{.clock = services_.clock,
                              .scheduler = services_.scheduler,
                              .queues = services_.queues,
                              .environment = services_.environment,
                              .log = services_.log,
                              .defaults = services_.defaults,
                              .workspace = services_.workspace,
                              .accessibility = services_.accessibility,
                              .processes = services_.processes,
                              .hotKeys = services_.hotKeys,
                              .inventoryLog = diagnostics_->inventoryLog(),
                              .topology = captureScreenTopology(services_.displays),
                              .launcherBadges = services_.launcherBadges,
                              .sessionEvents = services_.sessionEvents})),
      // Its "Move to Trash" and the other file-item menus of its grids come from the Trash-and-shelf
      // assembly, built later.
      pinnedFolders_(std::make_unique<PinnedFolderAssembly>(
          PinnedFolderAssembly::Services{.clock = services_.clock,
                                         .scheduler = services_.scheduler,
                                         .queues = services_.queues,
                                         .log = services_.log,
                                         .workspace = services_.workspace,
                                         .defaults = services_.defaults,
                                         .home = services_.paths.home().string(),
                                         .settings = stores_->settings(),
                                         .fileSystem = std::make_shared<platform::HostFileMovingFileSystem>(),
                                         .directoryEvents = services_.directoryEvents,
                                         .fileIcons = services_.fileIcons,
                                         .appIcons = services_.appIcons,
                                         .fileOpener = services_.fileOpener,
                                         .completions = services_.completions,
                                         .chooseFolder = services_.chooseFolder,
                                         .fileItemMenu =
                                             [this](platform::FileOpener& opener) {
                                                 return trashAndShelf_->fileItemMenuServices(opener);
                                             }})),
      permission_(
          std::make_unique<PermissionFlow>(
              PermissionFlow::Services{.clock = services_.clock,
                                       .scheduler = services_.scheduler,
                                       .queues = services_.queues,
                                       .accessibility = services_.accessibility,
                                       .workspace = services_.workspace,
                                       .activation = services_.activation,
                                       .activated =
                                           [this] {
                                               if (settings_)
                                                   settings_->refreshLaunchAtLoginState();
                                           }})),
      appNames_(std::make_unique<ApplicationNames>(services_.workspace)),
      messagingSubscriptions_(std::make_unique<MessagingSubscriptions>(MessagingSubscriptions::Services{
          .running = stores_->running(),
          .messaging = stores_->messaging(),
          .drawer = stores_->drawer(),
          .kept = stores_->kept(),
          .badges = stores_->badges(),
          .names = appNames_->registry(),
          .items = [this] { return runtime_->items(); },
          .followItems =
              [this](std::function<void()> changed) {
                  return QObject::connect(runtime_.get(), &AppRuntime::snapshotChanged, std::move(changed));
              }})),
      otherInstances_(
          {.scheduler = services_.scheduler, .log = services_.log, .copies = services_.programCopies}) {
    // The assemblies, each after those it reads. The Trash and the shelf, then the stack pop-ups that show
    // them and the pinned folders: the pop-ups' grids and their items' "Move to Trash" come from the
    // Trash-and-shelf assembly, which also gives the pinned folders' grids their item menus.
    if (services_.sound)
        eventSounds_ = std::make_unique<platform::DesktopEventSounds>(
            *services_.sound, services_.desktopSettings, services_.displayPreferences);
    const auto trashFinder = std::make_shared<platform::FreedesktopFinderScripting>(
        services_.paths.homeTrash(), services_.volumes, services_.fileManagerItems);
    trashFinder_ = trashFinder;
    trashAndShelf_ = std::make_unique<TrashAndShelfAssembly>(TrashAndShelfAssembly::Services{
        .clock = services_.clock,
        .scheduler = services_.scheduler,
        .queues = services_.queues,
        .log = services_.log,
        .environment = services_.environment,
        .paths = services_.paths,
        .defaults = services_.defaults,
        .workspace = services_.workspace,
        .settings = stores_->settings(),
        .folders = pinnedFolders_->store(),
        .kept = stores_->kept(),
        .drawer = stores_->drawer(),
        .finder = trashFinder,
        .directoryEvents = services_.directoryEvents,
        .volumes = services_.volumes,
        .fileIcons = services_.fileIcons,
        .appIcons = services_.appIcons,
        .fileOpener = services_.fileOpener,
        .completions = services_.completions,
        .confirmAlert = services_.confirmAlert,
        .presentAlert = [this](const std::string& title,
                               const std::string& message) { presentAlert(title, message); },
        .runtime = [this]() -> AppRuntime& { return runtime(); },
        .bundleIdentifierAt = [&workspace = services_.workspace](
                                  const std::string& path) { return bundleIdentifierAt(workspace, path); },
        .sound = eventSounds_.get(),
        .addFolder = [this] { pinnedFolders_->addFolderFromUser(); }});
    auto* trash = trashAndShelf_.get();
    const auto fileItemMenu = [trash](platform::FileOpener& opener) {
        return trash->fileItemMenuServices(opener);
    };
    stackPopups_ = std::make_unique<StackPopupAssembly>(StackPopupAssembly::Services{
        .clock = services_.clock,
        .scheduler = services_.scheduler,
        .queues = services_.queues,
        .log = services_.log,
        .environment = services_.environment,
        .paths = services_.paths,
        .accessibility = services_.accessibility,
        .workspace = services_.workspace,
        .settings = stores_->settings(),
        .folderStore = pinnedFolders_->store(),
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
    chipMenus_ = std::make_unique<ChipMenuAssembly>(ChipMenuAssembly::Services{
        .clock = services_.clock,
        .scheduler = services_.scheduler,
        .queues = services_.queues,
        .environment = services_.environment,
        .paths = services_.paths,
        .log = services_.log,
        .workspace = services_.workspace,
        .processes = services_.processes,
        .windowServer = services_.windowServer,
        .recentDocuments = services_.recentDocuments,
        .fileOpener = services_.fileOpener,
        .ownBundleID = services_.bundleIdentifier,
        .printLine = services_.printLine,
        .names = appNames_->registry(),
        .kept = stores_->kept(),
        .canStart = [commands = &stores_->keptLaunchCommands()](
                        const std::string& bundleID) { return commands->canStart(bundleID); },
        .messaging = stores_->messaging(),
        .runtime = [this]() -> AppRuntime& { return runtime(); },
        .displays = &services_.displays});
    strips_ = makeStrips();
    drawer_ = std::make_unique<DrawerAssembly>(DrawerAssembly::Services{
        .clock = services_.clock,
        .scheduler = services_.scheduler,
        .queues = services_.queues,
        .environment = services_.environment,
        .paths = services_.paths,
        .workspace = services_.workspace,
        .processes = services_.processes,
        .names = appNames_->registry(),
        .drawer = stores_->drawer(),
        .order = stores_->drawerOrder(),
        .kept = stores_->kept(),
        .messaging = stores_->messaging(),
        .running = stores_->running(),
        .menus = *chipMenus_,
        .runtime = [this]() -> AppRuntime& { return runtime(); },
        .icons = [this] { return strips_->chipIcons(); },
        .followIconChanges =
            [this](QObject& context, std::function<void()> changed) {
                strips_->followIconChanges(context, changed);
            },
        .hoverTrace = [this] { return diagnostics_->hoverTrace(); },
        .presentTaskbarMenu =
            lifetime_.token().guard([this](QPoint global) { statusMenu().presentTaskbarMenu(global); }),
        .pointer = services_.pointer,
        .presentAlert = [this](const std::string& title,
                               const std::string& message) { presentAlert(title, message); }});
    windowLift_ = std::make_unique<WindowLiftAssembly>(WindowLiftAssembly::Services{
        .controller = {.clock = services_.clock,
                       .scheduler = services_.scheduler,
                       .queues = services_.queues,
                       .log = services_.log,
                       .environment = services_.environment,
                       .accessibility = services_.accessibility,
                       .windowServer = services_.windowServer,
                       .workspace = services_.workspace,
                       .displays = services_.displays,
                       .processes = services_.processes,
                       .pointer = services_.pointerState},
        .settings = stores_->settings(),
        .issueLog = [this]() -> IssueLog& { return issueLog(); },
        .isTrusted = [&accessibility =
                          services_.accessibility] { return accessibility.isProcessTrusted(); }});
    taskbars_ = std::make_unique<TaskbarUnits>(
        PanelFullscreenAssembly::Services{.accessibility = services_.accessibility,
                                          .clock = services_.clock,
                                          .scheduler = services_.scheduler,
                                          .queues = services_.queues,
                                          .environment = services_.environment,
                                          .log = services_.log,
                                          .defaults = services_.defaults,
                                          .workspace = services_.workspace,
                                          .windowServer = services_.windowServer,
                                          .displays = services_.displays,
                                          .processes = services_.processes,
                                          .eventTaps = services_.eventTaps,
                                          .screens = services_.screens,
                                          .pointer = services_.pointer});
}

AppDelegate::~AppDelegate() {
    lifetime_.end();
    // Nothing the teardown changes registers a messaging application or moves the badges.
    messagingSubscriptions_->cancel();
}

namespace {

// A hook of the delegate that views keep: it does nothing, and answers nothing, once the delegate is going.
template <class Call> auto whileAlive(platform::LifetimeToken token, Call call) {
    return [token = std::move(token), call = std::move(call)](auto&&... arguments) {
        using Result = decltype(call(std::forward<decltype(arguments)>(arguments)...));
        if (token.isAlive())
            return call(std::forward<decltype(arguments)>(arguments)...);
        return Result();
    };
}

} // namespace

// The strips reach the Trash, the shelf, the pinned folders, the stack pop-ups and the taskbar menu here.
std::unique_ptr<StripAssembly> AppDelegate::makeStrips() {
    const auto token = lifetime_.token();
    return std::make_unique<StripAssembly>(StripAssembly::Services{
        .clock = services_.clock,
        .scheduler = services_.scheduler,
        .queues = services_.queues,
        .environment = services_.environment,
        .paths = services_.paths,
        .log = services_.log,
        .workspace = services_.workspace,
        .appIcons = services_.appIcons,
        .pointer = services_.pointer,
        .printLine = services_.printLine,
        .names = appNames_->registry(),
        .settings = stores_->settings(),
        .kept = stores_->kept(),
        .running = stores_->running(),
        .messaging = stores_->messaging(),
        .drawer = stores_->drawer(),
        .badges = stores_->badges(),
        .topology = stores_->displayTopology(),
        .pinnedFolders = pinnedFolders_->store(),
        .menus = *chipMenus_,
        .runtime = [this]() -> AppRuntime& { return runtime(); },
        .order = [this]() -> StripOrderStore& { return stripOrderStore(); },
        .hoverTrace = [this] { return diagnostics_->hoverTrace(); },
        .pinnedFolderCovers = [this] { return pinnedFolders_->coverStore(); },
        .activation = [this] { return drawer_->appActivationServices(); },
        .makePopups =
            [this, token](const StripHostContext& context) {
                const QPointer<StackPopupCoordinator> popups(stackPopups_->makeStackPopups(context));
                return StripAssembly::Popups{
                    .owner = popups.data(),
                    .presence = &popups->presence(),
                    .toggleFolder =
                        [popups](const std::string& path, const platform::Rect& anchor) {
                            if (popups)
                                popups->toggle(PopupContent::folder(path), FolderPopupOrigin::pinnedFolder,
                                               anchor);
                        },
                    .toggleZone = [popups](const VuzeStripView* strip,
                                           const StripChip& chip) { toggleZonePopup(popups, strip, chip); },
                    .previewFinderWindow =
                        whileAlive(token,
                                   [this, popups](const StripItem& item, const platform::Rect& anchor) {
                                       stackPopups_->previewFinderWindow(item, anchor, popups);
                                   }),
                    .dismiss =
                        [popups](bool immediately) {
                            if (popups)
                                popups->dismiss(immediately);
                        }};
            },
        .paintFolderChip =
            whileAlive(token,
                       [this](QPainter& painter, const QRectF& slot, const StripChip& chip, double scale,
                              ColorScheme scheme, const FolderPopupPresence* presence) {
                           pinnedFolders_->paintChip(painter, slot, chip.entryID, scale, scheme, presence);
                       }),
        .paintZoneChip = whileAlive(token,
                                    [this](QPainter& painter, const QRectF& slot, const StripChip& chip,
                                           double scale, ColorScheme scheme, const ZoneChipLook& look) {
                                        trashAndShelf_->paintZoneChip(painter, slot, chip, scale, scheme,
                                                                      look);
                                    }),
        .folderChipMenu =
            [this](const StripChip& chip, std::function<void()> preview) {
                return pinnedFolders_->chipMenu(chip.entryID, std::move(preview));
            },
        .zoneChipMenu =
            [this](const StripChip& chip, std::function<void()> openShelf) {
                return trashAndShelf_->zoneChipMenu(chip, std::move(openShelf));
            },
        .shelfItemCount = [this] { return trashAndShelf_->shelfStore().itemPaths().size(); },
        .followZoneStores =
            [this](QObject& context, std::function<void()> changed) {
                QObject::connect(&trashAndShelf_->trashStore(), &TrashStateStore::stateChanged, &context,
                                 changed);
                QObject::connect(&trashAndShelf_->shelfStore(), &ShelfStore::itemPathsChanged, &context,
                                 changed);
            },
        .dropOnTrash = whileAlive(
            token, [this](const std::vector<std::string>& paths) { trashAndShelf_->dropOnTrash(paths); }),
        .dropOnShelf = [this](const std::vector<std::string>& paths) { trashAndShelf_->dropOnShelf(paths); },
        .dropIntoFolder =
            [this](const std::string& folder, const std::vector<std::filesystem::path>& items) {
                pinnedFolders_->dropInto(folder, items);
            },
        .presentTaskbarMenu =
            whileAlive(token, [this](QPoint global) { statusMenu().presentTaskbarMenu(global); }),
        .stripPainted = whileAlive(token, [this] { statusMenu().makeStatusItemSoon(); })});
}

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
    return diagnostics_->issueLog();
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
        .inventoryLog = diagnostics_->inventoryLog(),
        .issueLog = issueLog(),
        .elementCache = *elementCache_,
        .subscriptionInstanceIDs = std::make_shared<WindowSubscriptionInstanceIDs>(),
        .session = services_.session,
        .printLine = services_.printLine,
        .displayTableProvider = [store = &stores_->displayTopology()] { return store->table(); }};
    runtime_ = std::make_unique<AppRuntime>(
        AppRuntime::Services{.inventory = std::move(inventory),
                             .paths = services_.paths,
                             .clickTrace = diagnostics_->clickTrace(),
                             .hoverTrace = diagnostics_->hoverTrace(),
                             .openFinderWindow = trashAndShelf_->finderWindowOpener(),
                             .launcher = services_.launcher,
                             .launchCommand =
                                 [commands = &stores_->keptLaunchCommands()](const std::string& bundleID) {
                                     return commands->command(bundleID);
                                 }},
        [weak = weak_from_this()] {
            const auto self = weak.lock();
            return self && self->permission_->cachedTrusted();
        });
    if (services_.allocatorPages) {
        // A publication follows every change of the window list, the work that frees the most.
        freePageRelease_ = std::make_unique<platform::FreePageRelease>(services_.clock, services_.scheduler,
                                                                       *services_.allocatorPages);
        QObject::connect(runtime_.get(), &AppRuntime::snapshotChanged, runtime_.get(),
                         [release = freePageRelease_.get()] { release->noteActivity(); });
        // What the strips keep only to spare their next rebuild goes back with the rest.
        freePageRelease_->setLetGoOfSpares([this] {
            if (strips_)
                strips_->letGoOfSpares();
        });
    }
    return *runtime_;
}

std::string AppDelegate::appDisplayName(const std::string& bundleID) {
    return appNames_->displayName(bundleID);
}

void AppDelegate::presentAlert(const std::string& title, const std::string& message) {
    platform::Logger(services_.log, "alerts")
        .notice("{}: {}", {platform::pub(title), platform::pub(message)});
    if (services_.presentAlert)
        services_.presentAlert(title, message);
}

FeedbackAssembly& AppDelegate::feedback() {
    if (feedback_)
        return *feedback_;
    feedback_ = std::make_unique<FeedbackAssembly>(FeedbackAssembly::Services{
        .clock = services_.clock,
        .scheduler = services_.scheduler,
        .queues = services_.queues,
        .log = services_.log,
        .defaults = services_.defaults,
        .workspace = services_.workspace,
        .windowServer = services_.windowServer,
        .accessibility = services_.accessibility,
        .displays = services_.displays,
        .screens = services_.screens,
        .httpClient = services_.httpClient,
        .home = services_.paths.home().string(),
        .session = services_.session,
        .settings = stores_->settings(),
        .keptApps = stores_->kept(),
        .drawer = stores_->drawer(),
        .messagingApps = stores_->messaging(),
        .appNames = appNames_->registry(),
        .runtime = [this]() -> AppRuntime& { return runtime(); },
        .issueLog = [this]() -> IssueLog& { return issueLog(); },
        .taskbars = [this]() -> const TaskbarScreenOrchestrator* { return taskbars_->orchestrator(); },
        .hardwareModel = services_.hardwareModel,
        .displayPreferences = services_.displayPreferences,
        .pinnedFolderCount = [this] { return pinnedFolders_->store().folderPaths().size(); },
        .finderAutomation = [finder = trashFinder_]() -> std::optional<std::int32_t> {
            return finder->automationPermission(false);
        },
        .visibilityRecorder = [this] { return visibilityRecorder(); },
        .icons = [this] { return strips_->chipIcons(); },
        .followIconChanges =
            [this](QObject& context, std::function<void()> changed) {
                strips_->followIconChanges(context, changed);
            },
        // The language the interface shows: English where the chosen one's table is not there.
        .interfaceLanguage = translation_->isInstalled()
                                 ? std::string(AppLanguageOptions::localeCode(translation_->language()))
                                 : "en"});
    return *feedback_;
}

SettingsAssembly& AppDelegate::settings() {
    if (settings_)
        return *settings_;
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    settings_ = std::make_unique<SettingsAssembly>(SettingsAssembly::Services{
        .clock = services_.clock,
        .scheduler = services_.scheduler,
        .queues = services_.queues,
        .defaults = services_.defaults,
        .environment = services_.environment,
        .paths = services_.paths,
        .screens = services_.screens,
        .pointer = services_.pointer,
        .launcher = services_.launcher,
        .hasNativeVuze = services_.hasNativeVuze,
        .bundlePath = services_.bundlePath,
        .bundleIdentifier = services_.bundleIdentifier,
        .session = services_.session,
        .settings = stores_->settings(),
        .issueLog = [this]() -> IssueLog& { return issueLog(); },
        .updateService = [this]() -> AppUpdateService& { return statusMenu().updateService(); },
        .feedbackSubmitter = [this] { return feedback().feedbackSubmitter(); },
        .collectDiagnostics = [this] { return feedback().collectDiagnostics(); },
        .appDisplayName =
            [weak](const std::string& bundleID) {
                const auto self = weak.lock();
                return self ? self->appDisplayName(bundleID) : bundleID;
            },
        .showWelcomeGuide =
            [weak] {
                if (const auto self = weak.lock())
                    self->statusMenu().showWelcomeWindow();
            },
        .scrollReversalReachesAnyDevice =
            [weak] {
                const auto self = weak.lock();
                const auto* reverser = self ? self->statusMenu().scrollReverser() : nullptr;
                return reverser && reverser->reachesAnyDevice();
            },
        .requestTermination =
            [weak] {
                if (const auto self = weak.lock())
                    self->requestTermination();
            },
        // Without the delegate or its monitor the registration fails.
        .registerHotKey =
            [weak](const GlobalHotKeyShortcut& shortcut) -> GlobalHotKeyMonitor::RegistrationStatus {
            const auto self = weak.lock();
            if (!self || !self->edgeToggleHotKey())
                return {GlobalHotKeyMonitor::RegistrationStatus::Kind::registrationFailed, -50};
            return self->edgeToggleHotKey()->updateShortcut(shortcut);
        }});
    return *settings_;
}

// The menu's calls reach the delegate only while the assembly lives, and it goes before what they reach.
StatusMenuAssembly& AppDelegate::statusMenu() {
    if (statusMenu_)
        return *statusMenu_;
    statusMenu_ = std::make_unique<StatusMenuAssembly>(StatusMenuAssembly::Services{
        .clock = services_.clock,
        .scheduler = services_.scheduler,
        .environment = services_.environment,
        .log = services_.log,
        .screens = services_.screens,
        .eventTaps = services_.eventTaps,
        .updates = services_.updates,
        .hasSystemTray = services_.hasSystemTray,
        .printLine = services_.printLine,
        .settings = stores_->settings(),
        .settingsCoordinator = [this]() -> SettingsCoordinator& { return settings().settingsCoordinator(); },
        .presentAlert = [this](const std::string& title,
                               const std::string& message) { presentAlert(title, message); },
        .isAccessibilityTrusted = [this] { return permission_->cachedTrusted(); },
        .isToggleHotKeyRegistered =
            [this] { return edgeToggleHotKey() && edgeToggleHotKey()->isRegistered(); },
        .showDebugConsole = [this] { feedback().showDebugConsole(); },
        .exportDebugSnapshot = [this] { runtime().exportDebugSnapshot(); },
        .showSettings = [this] { showSettingsOrPermissionWindow(); },
        .openAccessibilitySettings = [this] { openAccessibilitySettings(); },
        .menuVisibilityChanged =
            [this](bool visible) {
                if (auto* taskbars = taskbars_->orchestrator())
                    taskbars->setTaskbarMenuOpen(visible);
            },
        .quit = [this] { requestTermination(); }});
    return *statusMenu_;
}

void AppDelegate::showSettingsOrPermissionWindow() {
    const auto verdict = SettingsOpeningDecision::decide({.installLocation = installLocation(),
                                                          .hasStartedApp = hasStartedApp_,
                                                          .trustedNow = permission_->trustedNow()});
    if (verdict == SettingsOpeningDecision::Verdict::settingsWindow)
        settings().showSettings();
    else
        showGuide();
}

PinnedFolderStore& AppDelegate::pinnedFolderStore() {
    return pinnedFolders_->store();
}

StripOrderStore& AppDelegate::stripOrderStore() {
    return stores_->stripOrder();
}

AppMembershipController& AppDelegate::appMembershipController() {
    return stores_->membership();
}

} // namespace wrenfold
