#include "app/AppDelegate.h"
#include "platform/FileOpener.h"

#include "chips/ChipMenuAssembly.h"
#include "diagnostics/ProcessDiagnostics.h"
#include "drawer/DrawerAssembly.h"
#include "model/StripItem.h"
#include "panels/DiagnosticVisibilityRecorder.h"
#include "panels/PanelFullscreenAssembly.h"
#include "panels/PanelServices.h"
#include "panels/SystemResizeCursor.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"
#include "runtime/AppRuntime.h"
#include "stacks/StackPopupCoordinator.h"
#include "statusmenu/StatusMenuAssembly.h"
#include "stores/AppMembershipController.h"
#include "stores/AppStores.h"
#include "stores/BadgeStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/MessagingZoneAdmission.h"
#include "stores/RunningApplicationStore.h"
#include "strip/StripAssembly.h"
#include "trash/TrashAndShelfAssembly.h"
#include "windowlift/WindowLiftAssembly.h"

#include <algorithm>

namespace wrenfold {

void AppDelegate::startApp() {
    if (hasStartedApp_)
        return;
    hasStartedApp_ = true;

    appMembershipController();
    const auto& messaging = stores_->messaging().bundleIDs();
    if (std::find(messaging.begin(), messaging.end(), platform::fileManagerBundleIdentifier()) !=
        messaging.end())
        stores_->messaging().remove(platform::fileManagerBundleIdentifier());

    stores_->running().start();
    runtime().start();
    trashAndShelf_->start();
    subscribeMessagingAndBadges();
    stores_->badges().start();
    chipMenus_->startDocumentUsage();
    startScreenOrchestrator();
    windowLift_->start(std::weak_ptr<WindowLiftAvoidanceHost>(panelCoordinator_));
    statusMenu().applyScrollReverserSetting(stores_->settings().scrollReverserEnabled());
    statusMenu().showWelcomeIfNeeded();
}

void AppDelegate::startScreenOrchestrator() {
    if (!services_.screens || !services_.pointer) {
        platform::Logger(services_.log, "taskbar-screens").notice("no screens to show the taskbar on");
        return;
    }
    resizeCursor_ = std::make_unique<SystemResizeCursor>(*services_.pointer);
    visibilityRecorder_ = std::make_unique<DiagnosticVisibilityRecorder>(&issueLog());
    panelServices_ = std::make_unique<PanelServices>(PanelServices{
        .clock = services_.clock,
        .scheduler = services_.scheduler,
        .log = services_.log,
        .environment = services_.environment,
        .screens = *services_.screens,
        .pointer = *services_.pointer,
        .runtime = runtime(),
        .settings = stores_->settings(),
        .drawerStore = stores_->drawer(),
        .drawerOrderStore = stores_->drawerOrder(),
        .messagingStore = stores_->messaging(),
        .keptAppStore = stores_->kept(),
        .runningApplicationStore = stores_->running(),
        .displayTopologyStore = stores_->displayTopology(),
        .badgeStore = stores_->badges(),
        .resizeCursor = *resizeCursor_,
        .visibilityRecorder = *visibilityRecorder_,
        .stripViewFactory = [weak = weak_from_this()](const StripHostContext& context) -> HostedStrip {
            const auto self = weak.lock();
            return self ? self->strips_->hostStrip(context) : HostedStrip{};
        },
        .drawerViewFactory = [weak = weak_from_this()](const DrawerHostContext& context) -> HostedDrawer {
            const auto self = weak.lock();
            return self ? self->drawer_->makeDrawerViews(context) : HostedDrawer{};
        },
        .printLine = services_.printLine,
        .hoverTrace = diagnostics_->hoverTrace(),
        .fullscreen = fullscreen_->unitServices(),
        .stripOrderStore = stores_->builtStripOrder(),
        .pinnedFolderStore = pinnedFolderStore_.get(),
        .openFolder =
            [opener = services_.fileOpener](const std::string& path) {
                if (opener)
                    opener->open(path);
            },
        .windowRoles = services_.panelWindowRoles,
    });
    panelCoordinator_ = std::make_shared<TaskbarScreenOrchestrator>(
        *panelServices_, [&displays = services_.displays] { return captureScreenTopology(displays); });
    panelCoordinator_->start();
}

void AppDelegate::stopScreenOrchestrator() {
    if (panelCoordinator_)
        panelCoordinator_->stop();
    fullscreen_->teardownOverlaySpace();
}

void AppDelegate::subscribeMessagingAndBadges() {
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    const auto autoRegister = [weak] {
        if (const auto self = weak.lock())
            self->autoRegisterMessagingApps(self->stores_->running().runningBundleIDs(),
                                            self->runtime_->items());
    };
    const auto badgeContext = [weak] {
        if (const auto self = weak.lock())
            self->updateBadgeContext(self->stores_->drawer().bundleIDs(),
                                     self->stores_->running().runningBundleIDs());
    };
    messagingAutoRegisterSubscription_ = {
        QObject::connect(&stores_->running(), &RunningApplicationStore::runningBundleIDsChanged,
                         autoRegister),
        QObject::connect(runtime_.get(), &AppRuntime::snapshotChanged, autoRegister)};
    badgeContextSubscription_ = {
        QObject::connect(&stores_->messaging(), &MessagingAppStore::bundleIDsChanged, badgeContext),
        QObject::connect(&stores_->drawer(), &DrawerStore::bundleIDsChanged, badgeContext),
        QObject::connect(&stores_->running(), &RunningApplicationStore::runningBundleIDsChanged,
                         badgeContext)};
    // A combined subscription starts from the inputs' current values.
    autoRegister();
    badgeContext();
}

void AppDelegate::cancelMessagingAndBadgeSubscriptions() {
    for (auto* subscription : {&messagingAutoRegisterSubscription_, &badgeContextSubscription_}) {
        for (const auto& connection : *subscription)
            QObject::disconnect(connection);
        subscription->clear();
    }
}

void AppDelegate::autoRegisterMessagingApps(const std::set<std::string>& running,
                                            const std::vector<SharedStripItem>& items) {
    std::vector<MessagingZoneAdmission::WindowFact> facts;
    facts.reserve(items.size());
    for (const StripItem& item : items)
        facts.push_back(
            {item.bundleIdentifier ? std::string_view(*item.bundleIdentifier) : std::string_view(),
             item.title, item.isAppLevelFallback});
    const auto admitted = MessagingZoneAdmission::admittedBundleIDs(facts, *appNames_, &admissionTitles_);
    auto& kept = stores_->kept();
    for (const auto& registered : stores_->messaging().autoRegister(running, admitted)) {
        const auto normalized = KeptAppStore::normalizedBundleID(registered);
        if (!normalized || kept.contains(*normalized))
            continue;
        kept.add(*normalized);
    }
}

void AppDelegate::updateBadgeContext(const std::vector<std::string>& drawer,
                                     const std::set<std::string>& running) {
    const auto readable = AppMembershipController::badgeReadableMessagingBundleIDs(
        drawer, running, [this](const std::string& bundleID) { return isMessagingApp(bundleID); });
    stores_->badges().setReadableMessagingIDs(readable, running);
}

bool AppDelegate::isMessagingApp(const std::string& bundleID) {
    return stores_->messaging().isMessagingApp(bundleID);
}

} // namespace wrenfold
