#include "app/AppDelegate.h"

#include "chips/AppMenuFragments.h"
#include "chips/StripDropRouting.h"
#include "chips/TrashLocations.h"
#include "chips/WindowMenuEntry.h"
#include "drawer/DrawerApps.h"
#include "drawer/DrawerCapsuleButton.h"
#include "drawer/DrawerDragBridge.h"
#include "drawer/DrawerView.h"
#include "model/AppDisplayNameCache.h"
#include "model/AppNameRegistry.h"
#include "model/EnvironmentSwitch.h"
#include "panels/DrawerHost.h"
#include "panels/PanelHeightResizePresentation.h"
#include "panels/TaskbarPanel.h"
#include "platform/DispatchQueue.h"
#include "platform/Paths.h"
#include "stacks/StackPopupBackdrop.h"

#include <QImage>
#include <QPointer>

namespace wrenfold {
namespace {

constexpr std::string_view kDrawerActionQueueLabel = "com.ostrel.wrenfold.v2.drawer-window-action";

} // namespace

AppActivationServices AppDelegate::appActivationServices() {
    if (!drawerActionQueue_) {
        drawerActionQueue_ =
            services_.queues.make(std::string(kDrawerActionQueueLabel), platform::QueueKind::serial,
                                  platform::QualityOfService::userInitiated);
    }
    return {.workspace = services_.workspace,
            .processes = services_.processes,
            // Finder's new window comes from the file-manager scripting, not built here.
            .openNewFinderWindow = {},
            .windowActionQueue = *drawerActionQueue_};
}

HostedDrawer AppDelegate::makeDrawerViews(const DrawerHostContext& context) {
    if (!drawerApps_) {
        drawerApps_ = std::make_unique<DrawerApps>(DrawerStores{.runtime = runtime(),
                                                                .drawer = *drawerStore_,
                                                                .order = drawerOrderStore(),
                                                                .kept = *keptAppStore_,
                                                                .messaging = *messagingStore_,
                                                                .running = *runningApplicationStore_},
                                                   appActivationServices());
    }
    auto& workspace = services_.workspace;
    auto& names = *appNames_;
    const auto displayName = [&workspace, &names](const std::string& bundleID) {
        return resolveAppDisplayName(workspace, names, bundleID).value_or(bundleID);
    };
    const auto resolveApplication = [trash = TrashLocations(services_.paths)](const QUrl& url) {
        return resolveDroppedApplicationURL(url, trash);
    };
    DrawerApps& apps = *drawerApps_;
    const DrawerViewServices views{
        .icons = chipIcons(), .displayName = displayName, .resolveApplication = resolveApplication};
    auto* capsule = new DrawerCapsuleButton(
        apps,
        {.clock = services_.clock, .scheduler = services_.scheduler, .views = views, .drag = context.drag},
        {.scheme = context.scheme, .usesLiquidGlass = context.usesLiquidGlass},
        {.action = context.toggleDrawer,
         .onPrimaryAction = context.onPrimaryAction,
         .onDropApplications =
             [&apps, &workspace, onDrop = context.onDrop](const std::vector<QUrl>& bundles) {
                 std::vector<std::string> ids;
                 for (const QUrl& bundle : bundles) {
                     if (const auto id = bundleIdentifierAt(workspace, bundle.toLocalFile().toStdString()))
                         ids.push_back(*id);
                 }
                 apps.addDroppedApplications(ids, {DrawerAppDrop::Placement::Kind::front, {}});
                 if (onDrop)
                     onDrop();
             },
         .onExternalDragHover = context.onCapsuleDragHover});

    if (const auto* resize = context.heightResize) {
        QObject::connect(resize, &PanelHeightResizePresentation::activeChanged, capsule,
                         [capsule, resize] { capsule->setPanelHeightResizing(resize->isActive()); });
    }

    auto showing = std::make_shared<DrawerShowingModel>();
    auto view = std::make_shared<QPointer<StackPopupBackdrop>>();
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    const auto limits = StackGridLayout::Limits::drawer(context.room.width, context.room.height);
    return HostedDrawer{
        .capsule = capsule,
        .makeDrawerContent = [weak, &apps, &workspace, &scheduler = services_.scheduler,
                              &environment = services_.environment, showing, view, limits, context, views,
                              trace = hoverTrace_.get()]() -> QWidget* {
            auto* drawer = new DrawerView(
                apps, showing, limits,
                {.views = views,
                 .bundleIdentifier =
                     [&workspace](const QUrl& bundle) {
                         return bundleIdentifierAt(workspace, bundle.toLocalFile().toStdString());
                     },
                 .cellMenu = [weak](const std::string& bundleID) -> std::optional<MenuModel> {
                     const auto self = weak.lock();
                     return self ? self->drawerCellMenu(bundleID) : std::nullopt;
                 },
                 .scheduler = scheduler,
                 .hoverTrace = trace},
                {.onPrimaryAction = context.onPrimaryAction,
                 .onExternalDragHover = context.onDrawerDragHover});
            if (context.drag) {
                new DrawerDragBridge(
                    *drawer, apps, *context.drag,
                    [drawer]() -> std::optional<platform::Rect> {
                        const auto* panel = dynamic_cast<const TaskbarPanel*>(drawer->window());
                        return panel && panel->isOrderedIn() ? std::optional(panel->frame()) : std::nullopt;
                    },
                    isEnabled(EnvironmentSwitch::chipPressDown, environment));
            }
            *view = drawer->inPanel(context.onDrawerSizeChange);
            return view->data();
        },
        .setArrowOffset =
            [view](double offset) {
                if (*view)
                    (*view)->setArrowOffset(offset);
            },
        .beginShowing = [showing](bool panelVisible) { showing->beginShowing(panelVisible); },
        .endShowing =
            [showing, view] {
                showing->endShowing();
                // Closed: the drawer opens at its first row next time.
                if (*view)
                    (*view)->arrow().resetScroll();
            },
    };
}

std::optional<MenuModel> AppDelegate::drawerCellMenu(const std::string& bundleID) {
    AppMenuFragments* fragments = menuFragments();
    if (!fragments || !drawerApps_)
        return std::nullopt;
    auto input = drawerApps_->cellMenuInput(bundleID);
    input.windowEntriesProvider = [weak = weak_from_this(), bundleID] {
        const auto self = weak.lock();
        return self ? self->windowEntries(bundleID) : std::vector<WindowMenuEntry>{};
    };
    return buildLauncherChipMenu(input, *fragments);
}

} // namespace wrenfold
