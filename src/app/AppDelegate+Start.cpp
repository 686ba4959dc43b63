#include "app/AppDelegate.h"
#include "platform/FileOpener.h"

#include "chips/ChipMenuAssembly.h"
#include "diagnostics/ProcessDiagnostics.h"
#include "drawer/DrawerAssembly.h"
#include "folders/PinnedFolderAssembly.h"
#include "model/StripItem.h"
#include "panels/DiagnosticVisibilityRecorder.h"
#include "panels/PanelFullscreenAssembly.h"
#include "panels/PanelServices.h"
#include "panels/SystemResizeCursor.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "panels/TaskbarUnits.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"
#include "platform/ui/UiFont.h"
#include "runtime/AppRuntime.h"
#include "stacks/StackPopupCoordinator.h"
#include "statusmenu/StatusMenuAssembly.h"
#include "stores/AppMembershipController.h"
#include "stores/AppStores.h"
#include "stores/BadgeStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/MessagingSubscriptions.h"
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
    platform::ui::UiFont::makeApplicationDefault();

    appMembershipController();
    const auto& messaging = stores_->messaging().bundleIDs();
    if (std::find(messaging.begin(), messaging.end(), platform::fileManagerBundleIdentifier()) !=
        messaging.end())
        stores_->messaging().remove(platform::fileManagerBundleIdentifier());

    // The running applications and the tracker take the desktop's first windows as already running. Where
    // the desktop has them only later (the X server's reading of a full desktop), they start then, and the
    // panels need not wait: the strip grows as the windows are admitted, as it does over the seed's slices.
    const auto startTracking = [this] {
        stores_->running().start();
        runtime().start();
    };
    if (services_.whenWindowsListed)
        services_.whenWindowsListed(lifetime_.token().guard(startTracking));
    else
        startTracking();
    trashAndShelf_->start();
    messagingSubscriptions_->subscribe();
    stores_->badges().start();
    chipMenus_->startDocumentUsage();
    startScreenOrchestrator();
    windowLift_->start(std::weak_ptr<WindowLiftAvoidanceHost>(taskbars_->weakOrchestrator()));
    statusMenu().applyScrollReverserSetting(stores_->settings().scrollReverserEnabled());
    statusMenu().showWelcomeIfNeeded();
}

void AppDelegate::startScreenOrchestrator() {
    if (!services_.screens || !services_.pointer) {
        platform::Logger(services_.log, "taskbar-screens").notice("no screens to show the taskbar on");
        return;
    }
    if (services_.panelWindowRoles) {
        services_.panelWindowRoles->onTranslucencyChange(&TaskbarPanel::followTranslucencyEverywhere);
        // Another panel came, went or changed its band: the strips stand where it leaves room.
        services_.panelWindowRoles->onOtherBottomBandsChange(lifetime_.token().guard([this] {
            if (auto* taskbars = taskbars_->orchestrator())
                taskbars->handleScreenParametersChanged();
        }));
    }
    const auto makeServices = [this](SystemResizeCursor& cursor, DiagnosticVisibilityRecorder& recorder,
                                     const PanelFullscreenServices* fullscreen) {
        return PanelServices{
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
            .resizeCursor = cursor,
            .visibilityRecorder = recorder,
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
            .fullscreen = fullscreen,
            // Built with the panels, not by the first strip: the drags end the placement they asked of it.
            .stripOrderStore = &stripOrderStore(),
            .pinnedFolderStore = &pinnedFolders_->store(),
            .openFolder =
                [opener = services_.fileOpener](const std::string& path) {
                    if (opener)
                        opener->open(path);
                },
            .windowRoles = services_.panelWindowRoles,
        };
    };
    // The displays are the desktop's (the units are keyed by them), which it tells of apart from the
    // toolkit's screens the panels stand on: each side's news rebuilds the units.
    taskbars_->start(
        *services_.pointer, issueLog(), makeServices,
        [&displays = services_.displays] { return captureScreenTopology(displays); },
        [&workspace = services_.workspace](std::function<void()> changed) {
            return workspace.observe(
                platform::WorkspaceEvent::screenParametersDidChange,
                [changed = std::move(changed)](const platform::WorkspaceNotification&) { changed(); });
        });
}

void AppDelegate::stopScreenOrchestrator() {
    taskbars_->stop();
}

} // namespace wrenfold
