#include "drawer/DrawerAssembly.h"

#include "chips/AppActivation.h"
#include "chips/ChipMenuAssembly.h"
#include "chips/StripDropRouting.h"
#include "chips/TrashLocations.h"
#include "drawer/DrawerApps.h"
#include "drawer/DrawerCapsuleButton.h"
#include "drawer/DrawerDragBridge.h"
#include "drawer/DrawerView.h"
#include "model/AppDisplayNameCache.h"
#include "model/EnvironmentSwitch.h"
#include "panels/DrawerHost.h"
#include "panels/PanelHeightResizePresentation.h"
#include "panels/TaskbarPanel.h"
#include "platform/DispatchQueue.h"
#include "platform/Pointer.h"
#include "stacks/StackPopupBackdrop.h"

#include <QImage>
#include <QPointer>

namespace wrenfold {
namespace {

constexpr std::string_view kDrawerActionQueueLabel = "com.ostrel.wrenfold.v2.drawer-window-action";

} // namespace

DrawerAssembly::DrawerAssembly(Services services) : services_(std::move(services)) {}

DrawerAssembly::~DrawerAssembly() = default;

AppActivationServices DrawerAssembly::appActivationServices() {
    if (!actionQueue_) {
        actionQueue_ =
            services_.queues.make(std::string(kDrawerActionQueueLabel), platform::QueueKind::serial,
                                  platform::QualityOfService::userInitiated);
    }
    return {.workspace = services_.workspace,
            .processes = services_.processes,
            // Finder's new window comes from the file-manager scripting, not built here.
            .openNewFinderWindow = {},
            .windowActionQueue = *actionQueue_};
}

HostedDrawer DrawerAssembly::makeDrawerViews(const DrawerHostContext& context) {
    if (!apps_) {
        apps_ = std::make_unique<DrawerApps>(DrawerStores{.runtime = services_.runtime(),
                                                          .drawer = services_.drawer,
                                                          .order = services_.order,
                                                          .kept = services_.kept,
                                                          .messaging = services_.messaging,
                                                          .running = services_.running},
                                             appActivationServices(),
                                             [this](const std::string& bundleID) { cannotLaunch(bundleID); });
    }
    auto& workspace = services_.workspace;
    auto& names = services_.names;
    const auto displayName = [&workspace, &names](const std::string& bundleID) {
        return resolveAppDisplayName(workspace, names, bundleID).value_or(bundleID);
    };
    const auto resolveApplication = [trash = TrashLocations(services_.paths)](const QUrl& url) {
        return resolveDroppedApplicationURL(url, trash);
    };
    DrawerApps& apps = *apps_;
    const DrawerViewServices views{
        .icons = services_.icons(), .displayName = displayName, .resolveApplication = resolveApplication};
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
         .onExternalDragHover = context.onCapsuleDragHover,
         .onSecondaryClick = services_.presentTaskbarMenu});

    // A window's icon often comes after the capsule first drew its applications.
    if (services_.followIconChanges)
        services_.followIconChanges(*capsule, [capsule] { capsule->update(); });

    if (const auto* resize = context.heightResize) {
        QObject::connect(resize, &PanelHeightResizePresentation::activeChanged, capsule,
                         [capsule, resize] { capsule->setPanelHeightResizing(resize->isActive()); });
    }

    std::function<std::optional<platform::Point>()> heldPointer;
    if (const platform::Pointer* pointer = services_.pointer) {
        heldPointer = [pointer] { return platform::heldPointerLocation(*pointer); };
    }
    auto showing = std::make_shared<DrawerShowingModel>();
    auto view = std::make_shared<QPointer<StackPopupBackdrop>>();
    const auto limits = StackGridLayout::Limits::drawer(context.room.width, context.room.height);
    return HostedDrawer{
        .capsule = capsule,
        .makeDrawerContent = [this, token = lifetime_.token(), &apps, &workspace,
                              &scheduler = services_.scheduler, &environment = services_.environment, showing,
                              view, limits, context, views, trace = services_.hoverTrace(),
                              heldPointer = heldPointer]() -> QWidget* {
            auto* drawer = new DrawerView(
                apps, showing, limits,
                {.views = views,
                 .bundleIdentifier =
                     [&workspace](const QUrl& bundle) {
                         return bundleIdentifierAt(workspace, bundle.toLocalFile().toStdString());
                     },
                 .cellMenu = [this, token](const std::string& bundleID) -> std::optional<MenuModel> {
                     return token.isAlive() ? cellMenu(bundleID) : std::nullopt;
                 },
                 .scheduler = scheduler,
                 .hoverTrace = trace,
                 .heldPointer = heldPointer},
                {.onPrimaryAction = context.onPrimaryAction,
                 .onExternalDragHover = context.onDrawerDragHover,
                 .onDrop = context.onDrop});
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
        // The drawer itself is always dark; the capsule on the strip follows the appearance.
        .setColorScheme =
            [button = QPointer<DrawerCapsuleButton>(capsule)](ColorScheme scheme) {
                if (button)
                    button->setColorScheme(scheme);
            },
    };
}

void DrawerAssembly::cannotLaunch(const std::string& bundleID) {
    if (!services_.presentAlert)
        return;
    const auto name =
        resolveAppDisplayName(services_.workspace, services_.names, bundleID).value_or(bundleID);
    services_.presentAlert(
        "“" + name + "” can’t be opened",
        "It was started without a desktop entry, so the taskbar does not know how to start it "
        "again. Start it as you did before; while it runs, its cell brings its windows back.");
}

std::optional<MenuModel> DrawerAssembly::cellMenu(const std::string& bundleID) {
    if (!apps_)
        return std::nullopt;
    return services_.menus.cellMenu(apps_->cellMenuInput(bundleID));
}

} // namespace wrenfold
