#include "app/AppDelegate.h"

#include "appearance/AppearanceOverrides.h"
#include "appearance/ColorSchemeChoice.h"
#include "appearance/GlassLook.h"
#include "appearance/GlassPlatformBridge.h"
#include "appearance/icons/AppIconResolver.h"
#include "appearance/icons/AppIconRevision.h"
#include "appearance/icons/IconBitmapCache.h"
#include "chips/ChipAnimationTrace.h"
#include "chips/ClosureMenuItem.h"
#include "chips/MessagingMainWindowLog.h"
#include "chips/TrashLocations.h"
#include "folders/PinnedFolderAssembly.h"
#include "folders/PinnedFolderCoverStore.h"
#include "folders/PinnedFolderStore.h"
#include "model/AppDisplayNameCache.h"
#include "model/AppNameRegistry.h"
#include "panels/StripHost.h"
#include "platform/Paths.h"
#include "platform/Pointer.h"
#include "platform/SystemLog.h"
#include "stacks/StackPopupAssembly.h"
#include "stacks/StackPopupCoordinator.h"
#include "strip/VuzeStripView.h"
#include "trash/ShelfStore.h"
#include "trash/TrashAndShelfAssembly.h"
#include "trash/TrashChips.h"
#include "trash/TrashStateStore.h"

#include <QPainter>
#include <QPointer>
#include <QUrl>

namespace wrenfold {

struct AppDelegate::StripKit {
    StripKit(const Services& services, AppNameRegistry& names)
        : messagingLog(services.log, names), overrides(services.environment),
          glassLook(GlassLook::make(services.environment, GlassPlatformBridge())),
          screenRects(services.scheduler) {
        if (services.appIcons) {
            resolver.emplace(AppIconResolver::Services{.workspace = services.workspace,
                                                       .icons = *services.appIcons,
                                                       .scheduler = services.scheduler,
                                                       .queues = services.queues,
                                                       .log = services.log},
                             icons, revision);
        } else {
            platform::Logger(services.log, "strip").notice("no icon service: chips show the generic icon");
        }
    }

    AppDisplayNameCache displayNames;
    MessagingMainWindowLog messagingLog;
    AppearanceOverrides overrides;
    GlassLook glassLook;
    AppIconRevision revision;
    IconBitmapCache icons{{.appIcon =
                               [this](const std::string& bundleID) {
                                   return resolver ? resolver->icon(bundleID)
                                                   : AppIconResolver::genericApplicationIcon();
                               },
                           .namedImage = [](const std::string&, const auto&) { return IconImage{}; },
                           .ejectImage = [](const auto&) { return IconImage{}; }}};
    std::optional<AppIconResolver> resolver;
    // Every strip reads its own place on screen through this one scheduler.
    MainQueueScreenRectDeliveryScheduler screenRects;
};

AppDelegate::StripKit& AppDelegate::stripKit() {
    if (!stripKit_) {
        stripKit_ = std::make_shared<StripKit>(services_, *appNames_);
    }
    return *stripKit_;
}

ChipIconProvider AppDelegate::chipIcons() {
    stripKit();
    return [kit = stripKit_](const std::string& key, double points) {
        const auto bitmap = kit->icons.appIconBitmap(
            key, {.appearance = std::nullopt, .exactSize = true, .pointSize = points, .scale = 2});
        return bitmap.isEmpty() ? QImage() : bitmap.representations.front();
    };
}

std::optional<std::string> AppDelegate::bundleIdentifierAt(const platform::Workspace& workspace,
                                                           const std::string& path) {
    const auto info = workspace.infoDictionary(path);
    const auto found = info ? info->find("CFBundleIdentifier") : decltype(info->find("")){};
    const auto* text = info && found != info->end() ? found->second.getIf<std::string>() : nullptr;
    return text && !text->empty() ? std::optional(*text) : std::nullopt;
}

namespace {

// The grip's drag and hover, as the hosting unit takes them.
void forwardResizeGripEvent(const StripHostContext& context, const StripResizeGripEvent& event) {
    using Kind = StripResizeGripEvent::Kind;
    const auto call = [](const auto& callback, auto... arguments) {
        if (callback) {
            callback(arguments...);
        }
    };
    switch (event.kind) {
    case Kind::began:
        call(context.onHeightResizeBegan, event.pointer.value_or(platform::Point{}));
        break;
    case Kind::changed:
        call(context.onHeightResizeChanged, event.pointer.value_or(platform::Point{}));
        break;
    case Kind::ended:
        call(context.onHeightResizeEnded);
        break;
    case Kind::hover:
        call(context.onGripHover, event.pointer);
        break;
    case Kind::pointerEnteredBar:
        break; // the unit tracks the bar's pointer itself
    }
}

std::vector<std::string> localPaths(const std::vector<QUrl>& urls) {
    std::vector<std::string> paths;
    for (const auto& url : urls) {
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}

} // namespace

std::unique_ptr<VuzeStripView> AppDelegate::makeStripView(const StripHostContext& context) {
    StripKit& kit = stripKit();
    auto& workspace = services_.workspace;
    auto& names = *appNames_;
    // The pop-ups of the strip's chips; the view owns them.
    const QPointer<StackPopupCoordinator> popups(stackPopups_->makeStackPopups(context));
    // The shelf and Trash pop-ups stand above their chips as this strip lays them out.
    const auto strip = std::make_shared<QPointer<VuzeStripView>>();
    std::function<platform::Point()> mouseLocation;
    if (auto* pointer = services_.pointer) {
        mouseLocation = [pointer] { return pointer->location(); };
    }
    auto view = std::make_unique<VuzeStripView>(
        VuzeStripView::Stores{.runtime = runtime(),
                              .settings = *settingsStore_,
                              .kept = *keptAppStore_,
                              .running = *runningApplicationStore_,
                              .messaging = *messagingStore_,
                              .drawer = *drawerStore_,
                              .badges = *badgeStore_,
                              .order = stripOrderStore(),
                              .topology = *displayTopologyStore_},
        VuzeStripView::Services{
            .clock = services_.clock,
            .scheduler = services_.scheduler,
            .environment = services_.environment,
            .displayNames = kit.displayNames,
            .resolveDisplayName =
                [&workspace, &names](const std::string& bundleID) {
                    return resolveAppDisplayName(workspace, names, bundleID);
                },
            .appNames = names,
            .messagingLog = kit.messagingLog,
            .overrides = kit.overrides,
            .glassLook = kit.glassLook,
            .icons = chipIcons(),
            .printLine = services_.printLine,
            .workspace = workspace,
            .trash = TrashLocations(services_.paths),
            .bundleIdentifierAt =
                [&workspace](const std::string& path) { return bundleIdentifierAt(workspace, path); },
            .activation = appActivationServices(),
            .log = services_.log,
            .mouseLocation = mouseLocation,
            .animationTrace = &chipAnimationTrace(),
            .hoverTrace = hoverTrace_.get(),
            .paintFolderChip =
                [weak = weak_from_this(), popups](QPainter& painter, const QRectF& slot,
                                                  const StripChip& chip, double scale, ColorScheme scheme) {
                    if (const auto self = weak.lock())
                        self->pinnedFolders().paintChip(painter, slot, chip.entryID, scale, scheme,
                                                        popups ? &popups->presence() : nullptr);
                },
            .paintZoneChip =
                [weak = weak_from_this()](QPainter& painter, const QRectF& slot, const StripChip& chip,
                                          double scale, ColorScheme scheme, const ZoneChipLook& look) {
                    if (const auto self = weak.lock())
                        self->trashAndShelf().paintZoneChip(painter, slot, chip, scale, scheme, look);
                },
            .shelfItemCount = [&shelf = trashAndShelf_->shelfStore()] { return shelf.itemPaths().size(); },
            .drag = context.drag,
            .pinnedFolders = pinnedFolderStore_.get(),
            .screenRects = &kit.screenRects,
            .primaryScreenMaxY = context.primaryScreenMaxY},
        VuzeStripView::Surface{.stripSurfaceID = context.stripSurfaceID,
                               .displayUUID = context.displayUUID,
                               .colorScheme = colorSchemeFor(settingsStore_->appearanceMode()),
                               .usesLiquidGlass = context.usesLiquidGlass},
        VuzeStripView::Callbacks{
            .onLabelWidthChange = context.onLabelWidthChange,
            .onLabelBoxWidthTick = context.onLabelBoxWidthTick,
            .onRequestTaskbarMenu =
                [weak = weak_from_this()](QPoint global) {
                    if (const auto self = weak.lock())
                        self->presentTaskbarMenu(global);
                },
            .onNaturalSizeChange = context.onNaturalSizeChange,
            .chipMenu =
                [weak = weak_from_this(), popups, strip](const StripChip& chip) {
                    const auto self = weak.lock();
                    return self ? self->chipMenu(
                                      chip, [popups, strip, chip] { toggleZonePopup(popups, *strip, chip); })
                                : std::nullopt;
                },
            .onWindowTitleTooltipEvent = context.onWindowTitleTooltipEvent,
            .onInteractiveResize =
                [context](const StripResizeGripEvent& event) { forwardResizeGripEvent(context, event); },
            .onFolderPopupToggle =
                [popups](const std::string& path, const platform::Rect& anchor) {
                    if (popups)
                        popups->toggle(PopupContent::folder(path), FolderPopupOrigin::pinnedFolder, anchor);
                },
            .onFolderDragWillBegin =
                [popups](const std::string& path) {
                    if (!popups || !popups->presence().isOpen(path))
                        return false;
                    popups->dismiss(true);
                    return true;
                },
            .onFinderWindowPreview =
                [weak = weak_from_this(), popups](const StripItem& item, const platform::Rect& anchor) {
                    if (const auto self = weak.lock())
                        self->stackPopups().previewFinderWindow(item, anchor, popups);
                },
            .onZoneChipTap = [popups,
                              strip](const StripChip& chip) { toggleZonePopup(popups, *strip, chip); },
            .onCommitTrash =
                [weak = weak_from_this()](const std::vector<QUrl>& urls) {
                    if (const auto self = weak.lock())
                        self->trashAndShelf().dropOnTrash(localPaths(urls));
                },
            .onCommitDrop =
                [weak = weak_from_this()](const StripDropRouting::Target& target,
                                          const std::vector<QUrl>& urls) {
                    if (const auto self = weak.lock())
                        self->commitStripDrop(target, localPaths(urls));
                }});
    popups->setParent(view.get());
    *strip = view.get();
    QObject::connect(&popups->presence(), &FolderPopupPresence::changed, view.get(),
                     [strip = view.get()] { strip->update(); });
    // An application's icon changed on disk: the strip draws it again.
    QObject::connect(&kit.revision, &AppIconRevision::revisionChanged, view.get(),
                     [strip = view.get()] { strip->update(); });
    // The pinned folders' zone follows the store; the view is the connection's context, so it ends with it.
    auto& folders = *pinnedFolderStore_;
    view->setPinnedFolderPaths(folders.folderPaths());
    QObject::connect(&folders, &PinnedFolderStore::folderPathsChanged, view.get(),
                     [&folders, strip = view.get()] { strip->setPinnedFolderPaths(folders.folderPaths()); });
    // The Trash and shelf chips follow their stores.
    QObject::connect(&trashAndShelf_->trashStore(), &TrashStateStore::stateChanged, view.get(),
                     [strip = view.get()] { strip->update(); });
    QObject::connect(&trashAndShelf_->shelfStore(), &ShelfStore::itemPathsChanged, view.get(),
                     [strip = view.get()] { strip->update(); });
    if (auto* covers = pinnedFolders_->coverStore()) {
        QObject::connect(covers, &PinnedFolderCoverStore::coverChanged, view.get(),
                         [strip = view.get()] { strip->rebuild(); });
    }
    return view;
}

void AppDelegate::commitStripDrop(const StripDropRouting::Target& target,
                                  const std::vector<std::string>& paths) {
    if (paths.empty())
        return;
    if (std::holds_alternative<StripDropRouting::Stash>(target)) {
        trashAndShelf_->dropOnShelf(paths);
    } else if (const auto* into = std::get_if<StripDropRouting::MoveInto>(&target)) {
        pinnedFolders_->dropInto(into->path, {paths.begin(), paths.end()});
    } else if (const auto* pin = std::get_if<StripDropRouting::Pin>(&target)) {
        auto index = pin->insertIndex;
        for (const auto& path : paths)
            pinnedFolderStore_->insert(path, index++);
    }
}

} // namespace wrenfold
