#include "strip/StripAssembly.h"

#include "appearance/AppearanceOverrides.h"
#include "appearance/ColorSchemeChoice.h"
#include "appearance/GlassLook.h"
#include "appearance/GlassPlatformBridge.h"
#include "appearance/icons/AppIconResolver.h"
#include "appearance/icons/AppIconRevision.h"
#include "appearance/icons/IconBitmapCache.h"
#include "chips/ChipAnimationTrace.h"
#include "chips/ChipMenuAssembly.h"
#include "chips/ClosureMenuItem.h"
#include "chips/MessagingMainWindowLog.h"
#include "chips/TrashLocations.h"
#include "folders/FolderPopupPresence.h"
#include "folders/PinnedFolderCoverStore.h"
#include "folders/PinnedFolderStore.h"
#include "model/AppDisplayNameCache.h"
#include "model/AppNameRegistry.h"
#include "panels/StripHost.h"
#include "platform/Paths.h"
#include "platform/Pointer.h"
#include "platform/SystemLog.h"
#include "strip/StripChip.h"
#include "strip/VuzeStripView.h"

#include <QPainter>
#include <QPointer>
#include <QUrl>

#include <vector>

namespace wrenfold {

struct StripAssembly::Kit {
    explicit Kit(const Services& services)
        : messagingLog(services.log, services.names), overrides(services.environment),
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
    // The strips made, each until it goes.
    std::vector<QPointer<VuzeStripView>> strips;
};

StripAssembly::StripAssembly(Services services) : services_(std::move(services)) {}

StripAssembly::~StripAssembly() = default;

StripAssembly::Kit& StripAssembly::kit() {
    if (!kit_) {
        kit_ = std::make_shared<Kit>(services_);
    }
    return *kit_;
}

void StripAssembly::letGoOfSpares() {
    if (!kit_)
        return;
    for (const auto& strip : kit_->strips) {
        if (strip)
            strip->letGoOfSpares();
    }
}

void StripAssembly::followIconChanges(QObject& context, std::function<void()> changed) {
    QObject::connect(&kit().revision, &AppIconRevision::revisionChanged, &context, std::move(changed));
}

ChipIconProvider StripAssembly::chipIcons() {
    kit();
    return [kit = kit_](const std::string& key, double points) {
        const auto bitmap = kit->icons.appIconBitmap(
            key, {.appearance = std::nullopt, .exactSize = true, .pointSize = points, .scale = 2});
        return bitmap.isEmpty() ? QImage() : bitmap.representations.front();
    };
}

ChipAnimationTrace& StripAssembly::chipAnimationTrace() {
    if (!chipAnimationTrace_) {
        chipAnimationTrace_ =
            std::make_unique<ChipAnimationTrace>(services_.environment, services_.paths, services_.clock,
                                                 services_.scheduler, services_.queues, services_.log);
    }
    return *chipAnimationTrace_;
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

std::unique_ptr<VuzeStripView> StripAssembly::makeStripView(const StripHostContext& context) {
    return buildStripView(context).first;
}

HostedStrip StripAssembly::hostStrip(const StripHostContext& context) {
    auto [view, dismissPopup] = buildStripView(context);
    auto* shown = view.get();
    return HostedStrip{view.release(), std::move(dismissPopup), [shown] { return shown->drawRevision(); }};
}

std::pair<std::unique_ptr<VuzeStripView>, std::function<void(bool)>>
StripAssembly::buildStripView(const StripHostContext& context) {
    Kit& kit = this->kit();
    auto& workspace = services_.workspace;
    auto& names = services_.names;
    // The pop-ups of the strip's chips; the view owns them.
    const Popups popups = services_.makePopups(context);
    const QPointer<QObject> popupsOwner(popups.owner);
    // The shelf and Trash pop-ups stand above their chips as this strip lays them out.
    const auto strip = std::make_shared<QPointer<VuzeStripView>>();
    std::function<platform::Point()> mouseLocation;
    std::function<std::optional<platform::Point>()> heldPointer;
    if (auto* pointer = services_.pointer) {
        mouseLocation = [pointer] { return pointer->location(); };
        heldPointer = [pointer] { return platform::heldPointerLocation(*pointer); };
    }
    const auto token = lifetime_.token();
    auto view = std::make_unique<VuzeStripView>(
        VuzeStripView::Stores{.runtime = services_.runtime(),
                              .settings = services_.settings,
                              .kept = services_.kept,
                              .running = services_.running,
                              .messaging = services_.messaging,
                              .drawer = services_.drawer,
                              .badges = services_.badges,
                              .order = services_.order(),
                              .topology = services_.topology},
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
            .activation = services_.activation(),
            .log = services_.log,
            .mouseLocation = mouseLocation,
            .heldPointer = heldPointer,
            .animationTrace = &chipAnimationTrace(),
            .hoverTrace = services_.hoverTrace(),
            .paintFolderChip =
                [paint = services_.paintFolderChip, popupsOwner,
                 presence = popups.presence](QPainter& painter, const QRectF& slot, const StripChip& chip,
                                             double scale, ColorScheme scheme) {
                    paint(painter, slot, chip, scale, scheme, popupsOwner ? presence : nullptr);
                },
            .paintZoneChip = services_.paintZoneChip,
            .shelfItemCount = services_.shelfItemCount,
            .drag = context.drag,
            .pinnedFolders = &services_.pinnedFolders,
            .screenRects = &kit.screenRects,
            .primaryScreenMaxY = context.primaryScreenMaxY},
        VuzeStripView::Surface{.stripSurfaceID = context.stripSurfaceID,
                               .displayUUID = context.displayUUID,
                               .colorScheme = colorSchemeFor(services_.settings.appearanceMode()),
                               .usesLiquidGlass = context.usesLiquidGlass},
        VuzeStripView::Callbacks{
            .onLabelWidthChange = context.onLabelWidthChange,
            .onLabelBoxWidthTick = context.onLabelBoxWidthTick,
            .onRequestTaskbarMenu = services_.presentTaskbarMenu,
            .onNaturalSizeChange = context.onNaturalSizeChange,
            .chipMenu = [this, token, toggleZone = popups.toggleZone,
                         strip](const StripChip& chip) -> std::optional<MenuModel> {
                if (!token.isAlive())
                    return std::nullopt;
                // "Preview Contents" on a folder chip does what a click on it does.
                if (chip.kind == StripChip::Kind::pinnedFolder) {
                    return chipMenu(chip, [strip, entryID = chip.entryID] {
                        if (*strip)
                            (*strip)->toggleFolderPopup(entryID);
                    });
                }
                return chipMenu(chip, [toggleZone, strip, chip] { toggleZone(*strip, chip); });
            },
            .onWindowTitleTooltipEvent = context.onWindowTitleTooltipEvent,
            .onInteractiveResize =
                [context](const StripResizeGripEvent& event) { forwardResizeGripEvent(context, event); },
            .onFolderPopupToggle = popups.toggleFolder,
            .onFolderDragWillBegin =
                [popupsOwner, presence = popups.presence, dismiss = popups.dismiss](const std::string& path) {
                    if (!popupsOwner || !presence->isOpen(path))
                        return false;
                    dismiss(true);
                    return true;
                },
            .onFinderWindowPreview = popups.previewFinderWindow,
            .onZoneChipTap = [toggleZone = popups.toggleZone,
                              strip](const StripChip& chip) { toggleZone(*strip, chip); },
            .onCommitTrash = [dropOnTrash = services_.dropOnTrash](
                                 const std::vector<QUrl>& urls) { dropOnTrash(localPaths(urls)); },
            .onCommitDrop =
                token.guard([this](const StripDropRouting::Target& target, const std::vector<QUrl>& urls) {
                    commitStripDrop(target, localPaths(urls));
                }),
            .onFirstPaint = services_.stripPainted});
    popups.owner->setParent(view.get());
    *strip = view.get();
    std::erase(kit.strips, nullptr);
    kit.strips.emplace_back(view.get());
    QObject::connect(popups.presence, &FolderPopupPresence::changed, view.get(),
                     [strip = view.get()] { strip->redraw(); });
    // An application's icon changed on disk: the strip draws it again.
    QObject::connect(&kit.revision, &AppIconRevision::revisionChanged, view.get(),
                     [strip = view.get()] { strip->redraw(); });
    // The pinned folders' zone follows the store; the view is the connection's context, so it ends with it.
    auto& folders = services_.pinnedFolders;
    view->setPinnedFolderPaths(folders.folderPaths());
    QObject::connect(&folders, &PinnedFolderStore::folderPathsChanged, view.get(),
                     [&folders, strip = view.get()] { strip->setPinnedFolderPaths(folders.folderPaths()); });
    // "Display as" changes the chip's picture (a folder or its stack), not the folder: drawn anew at once.
    QObject::connect(&folders, &PinnedFolderStore::displayModesChanged, view.get(),
                     [strip = view.get()] { strip->rebuild(); });
    // The Trash and shelf chips follow their stores.
    services_.followZoneStores(*view, [strip = view.get()] { strip->redraw(); });
    if (auto* covers = services_.pinnedFolderCovers()) {
        QObject::connect(covers, &PinnedFolderCoverStore::coverChanged, view.get(),
                         [strip = view.get()] { strip->rebuild(); });
    }
    return {std::move(view), popups.dismiss};
}

std::optional<MenuModel> StripAssembly::chipMenu(const StripChip& chip, std::function<void()> open) {
    if (chip.kind == StripChip::Kind::pinnedFolder) {
        return services_.folderChipMenu(chip, std::move(open));
    }
    if (chip.kind == StripChip::Kind::trash || chip.kind == StripChip::Kind::shelf) {
        return services_.zoneChipMenu(chip, std::move(open));
    }
    if (chip.window) {
        return services_.menus.windowChipMenu(chip.window->item, chip.showsWindowListInMenu);
    }
    if (chip.kind != StripChip::Kind::launcher) {
        return std::nullopt;
    }
    return services_.menus.launcherChipMenu(chip.bundleID, chip.isRunning, chip.isLaunching);
}

void StripAssembly::commitStripDrop(const StripDropRouting::Target& target,
                                    const std::vector<std::string>& paths) {
    if (paths.empty())
        return;
    if (std::holds_alternative<StripDropRouting::Stash>(target)) {
        services_.dropOnShelf(paths);
    } else if (const auto* into = std::get_if<StripDropRouting::MoveInto>(&target)) {
        services_.dropIntoFolder(into->path, {paths.begin(), paths.end()});
    } else if (const auto* pin = std::get_if<StripDropRouting::Pin>(&target)) {
        auto index = pin->insertIndex;
        for (const auto& path : paths)
            services_.pinnedFolders.insert(path, index++);
    }
}

} // namespace wrenfold
