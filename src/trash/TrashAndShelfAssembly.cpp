#include "trash/TrashAndShelfAssembly.h"

#include "platform/FileListing.h"

#include "appearance/ColorSchemeChoice.h"
#include "appearance/VuzeThemeTokens.h"
#include "chips/ClosureMenuItem.h"
#include "chips/StripDropRouting.h"
#include "chips/TrashLocations.h"
#include "folders/FileItemMenu.h"
#include "folders/FolderContentsLoader.h"
#include "folders/PinnedFolderStore.h"
#include "platform/AppIcons.h"
#include "platform/DesktopRoles.h"
#include "platform/DispatchQueue.h"
#include "platform/FileIcons.h"
#include "platform/FileListing.h"
#include "platform/FileNames.h"
#include "platform/FileOpener.h"
#include "platform/Paths.h"
#include "platform/SystemLog.h"
#include "platform/host/FreedesktopFinderScripting.h"
#include "platform/ui/FileDrag.h"
#include "runtime/AppRuntime.h"
#include "stacks/StackGridChrome.h"
#include "stacks/StackPopupCoordinator.h"
#include "stores/AppSettingsStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "strip/StripChip.h"
#include "strip/StripRowPainter.h"
#include "trash/FinderNewWindowOpener.h"
#include "trash/FinderTrashClient.h"
#include "trash/GridPopupView.h"
#include "trash/ShelfStore.h"
#include "trash/TrashChips.h"
#include "trash/TrashStateStore.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>

namespace wrenfold {

namespace {

// The Trash's or the shelf's grid in the pop-up chrome, which follows its title, note and rows.
QWidget* inChrome(GridPopupView* view, const StackPopupGridRequest& request) {
    const auto made = makeStackGridChrome(view, request, [view] {
        const auto& content = view->content();
        return StackGridChromeState{
            .header = {.title = content.title, .note = content.note, .showsBack = false},
            .layout = content.layout,
            .shown = {}};
    });
    QObject::connect(view, &GridPopupView::contentChanged, made.chrome, made.follow);
    return made.chrome;
}

// Names as the user's language lists them ("a, b and c").
std::string joinedInLocaleListStyle(const std::vector<std::string>& names) {
    QStringList list;
    for (const auto& name : names)
        list.append(QString::fromStdString(name));
    return QLocale().createSeparatedList(list).toStdString();
}

} // namespace

TrashAndShelfAssembly::TrashAndShelfAssembly(Services services) : services_(std::move(services)) {}

TrashAndShelfAssembly::~TrashAndShelfAssembly() = default;

TrashStateStore& TrashAndShelfAssembly::trashStore() {
    if (trashStore_)
        return *trashStore_;
    workQueue_ =
        services_.queues.make(std::string(platform::kBundleIdentifier) + ".trash-work",
                              platform::QueueKind::concurrent, platform::QualityOfService::userInitiated);
    const auto token = lifetime_.token();
    trashStore_ = std::make_unique<TrashStateStore>(TrashStateStore::liveServices(
        {.scheduler = services_.scheduler,
         .queues = services_.queues,
         .workQueue = *workQueue_,
         .workspace = services_.workspace,
         .log = services_.log,
         .trash = services_.finder,
         .directoryEvents = services_.directoryEvents,
         .volumes = services_.volumes,
         // Asked on a later turn of the main loop, never inside the request that wants it.
         .confirmEmpty =
             [this, token](std::function<void(bool)> answer) {
                 services_.scheduler.post(token.guard([this, answer = std::move(answer)] {
                     if (!services_.confirmAlert) {
                         platform::Logger(services_.log, "FinderTrash")
                             .notice("no way to ask before emptying the Trash: not emptied");
                         answer(false);
                         return;
                     }
                     answer(services_.confirmAlert(
                         "Are you sure you want to permanently erase the items in the Trash?",
                         "You can’t undo this action.", "Empty Trash"));
                 }));
             },
         .beep = [] { QApplication::beep(); },
         .notify = token.guard([this](const TrashNotice& notice) {
             if (notice.kind == TrashNotice::Kind::ejectFailed) {
                 services_.presentAlert("You can’t eject “" + notice.names.front() + "” because it’s in use.",
                                        "");
                 return;
             }
             services_.presentAlert("The operation can’t be completed because the item “" +
                                        joinedInLocaleListStyle(notice.names) + "” is in use.",
                                    "Quit the app, then try again.");
         }),
         .openTrashFolder = token.guard([this] {
             // The file manager's own Trash view where the desktop has one, else the folder of its items.
             if (services_.fileOpener && !services_.fileOpener->openLocation("trash:///"))
                 services_.fileOpener->open(services_.finder->filesFolder());
         }),
         .sound = services_.sound}));
    return *trashStore_;
}

ShelfStore& TrashAndShelfAssembly::shelfStore() {
    if (!shelfStore_) {
        if (!workQueue_)
            trashStore();
        shelfStore_ = std::make_unique<ShelfStore>(services_.defaults, *workQueue_, services_.scheduler,
                                                   services_.log, services_.paths.home().string());
    }
    return *shelfStore_;
}

void TrashAndShelfAssembly::start() {
    shelfStore();
    auto& store = trashStore();
    auto& settings = services_.settings;
    store.setEnabled(settings.showTrash());
    showTrashSubscription_ =
        QObject::connect(&settings, &AppSettingsStore::showTrashChanged, &store,
                         [&store, &settings] { store.setEnabled(settings.showTrash()); });
    store.start(TrashStateStore::makeTrashWindowRevealer(services_.runtime()));
}

void TrashAndShelfAssembly::stop() {
    QObject::disconnect(showTrashSubscription_);
    if (trashStore_)
        trashStore_->stop();
}

void TrashAndShelfAssembly::trashPopupDidClose() {
    // Only a store that exists can have a listing under way.
    if (trashStore_)
        trashStore_->popupDidClose();
}

std::function<void()> TrashAndShelfAssembly::finderWindowOpener() {
    if (!services_.fileOpener || !services_.completions)
        return {};
    if (!finderNewWindowOpener_) {
        finderNewWindowOpener_ = std::make_shared<FinderNewWindowOpener>(
            FinderNewWindowOpener::Services{.finder = *services_.finder,
                                            .workspace = services_.workspace,
                                            .opener = *services_.fileOpener,
                                            .defaults = services_.defaults,
                                            .environment = services_.environment,
                                            .clock = services_.clock,
                                            .log = services_.log,
                                            .queues = services_.queues,
                                            .completions = *services_.completions,
                                            .home = services_.paths.home()});
    }
    // Built here on the main thread; the worker that runs it keeps it and the Finder it talks to alive.
    return [opener = finderNewWindowOpener_, finder = services_.finder] { opener->openNewWindow(); };
}

// ---- Drops

void TrashAndShelfAssembly::dropOnTrash(const std::vector<std::string>& paths) {
    std::vector<QUrl> running;
    for (const auto& app : services_.workspace.runningApplications())
        if (app.bundleURL)
            running.push_back(QUrl::fromLocalFile(QString::fromStdString(app.bundleURL->string())));
    trashStore();
    struct Groups {
        std::vector<std::string> volumes, inUse, applications, others;
        // The identifiers of the applications dropped as their bundles themselves (not links to them).
        std::map<std::string, std::string> bundleIDs;
    };
    // Sorted off the main thread, since it reads the file system; acted on back on the main thread.
    platform::asyncThenMain(
        *workQueue_, services_.scheduler, lifetime_.token(),
        [paths, running = std::move(running), trash = TrashLocations(services_.paths),
         bundleIdentifierAt = services_.bundleIdentifierAt] {
            using namespace StripDropRouting;
            std::set<std::string> runningPaths;
            for (const auto& bundle : running)
                runningPaths.insert(resolvedDropPath(bundle));
            std::vector<QUrl> urls;
            for (const auto& path : paths)
                urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
            const auto partition = partitionDroppedURLs(
                urls, [&trash](const QUrl& url) { return resolveDroppedApplicationURL(url, trash); },
                runningPaths);
            // Back to the paths as given, byte for byte: a name that is not UTF-8 does not survive a URL.
            const auto localPaths = [&](const std::vector<QUrl>& list) {
                std::vector<std::string> result;
                for (const auto& url : list)
                    result.push_back(
                        paths[static_cast<std::size_t>(std::ranges::find(urls, url) - urls.begin())]);
                return result;
            };
            Groups groups{.volumes = localPaths(partition.volumes),
                          .inUse = localPaths(partition.knownApplications),
                          .applications = localPaths(partition.newApplications),
                          .others = localPaths(partition.others),
                          .bundleIDs = {}};
            for (const auto& path : groups.applications) {
                // Only the bundle itself, not a link to it, takes the application out of the strip.
                const auto given = std::filesystem::path(path).lexically_normal().string();
                const auto item = resolvedDropPath(QUrl::fromLocalFile(QString::fromStdString(path)));
                if (given == item || given == item + "/")
                    if (auto id = bundleIdentifierAt(item))
                        groups.bundleIDs.emplace(path, std::move(*id));
            }
            return groups;
        },
        [this](const Groups& groups) {
            auto& store = trashStore();
            store.eject(groups.volumes);
            // Running applications are never moved.
            store.reportItemsInUse(groups.inUse);
            // An application thrown away from the strip leaves the kept applications and the drawer.
            store.moveToTrash(groups.applications,
                              lifetime_.token().guard(
                                  [this, ids = groups.bundleIDs](const std::vector<std::string>& moved) {
                                      for (const auto& path : moved) {
                                          const auto id = ids.find(path);
                                          if (id == ids.end())
                                              continue;
                                          if (KeptAppStore::normalizedBundleID(id->second))
                                              services_.kept.remove(id->second);
                                          if (const auto& drawer = services_.drawer.bundleIDs();
                                              std::ranges::find(drawer, id->second) != drawer.end())
                                              services_.drawer.remove(id->second);
                                      }
                                  }));
            store.recycle(groups.others);
        });
}

void TrashAndShelfAssembly::dropOnShelf(const std::vector<std::string>& paths) {
    shelfStore().add(paths);
}

// ---- Chips

void TrashAndShelfAssembly::paintZoneChip(QPainter& painter, const QRectF& slot, const StripChip& chip,
                                          double scale, ColorScheme scheme, const ZoneChipLook& look) {
    if (chip.kind == StripChip::Kind::trash) {
        paintTrashChip(painter, slot,
                       {.isFull = trashStore().isFull(),
                        .showsEject = look.showsEject,
                        .dropProgress = look.dropProgress,
                        .hoverScale = look.hoverScale,
                        .pressScale = look.pressScale},
                       scale);
        return;
    }
    const auto& theme = VuzeThemeTokens::forColorScheme(scheme);
    if (!overrides_)
        overrides_.emplace(services_.environment);
    paintShelfChip(painter, slot,
                   {.itemCount = shelfStore().itemPaths().size(),
                    .dropProgress = look.dropProgress,
                    .hoverScale = look.hoverScale,
                    .tileStyle = overrides_->resolvedShelfTile(theme)},
                   scale, scheme);
}

std::optional<MenuModel> TrashAndShelfAssembly::zoneChipMenu(const StripChip& chip,
                                                             std::function<void()> openShelf) {
    const auto token = lifetime_.token();
    if (chip.kind == StripChip::Kind::trash) {
        auto& store = trashStore();
        return trashChipMenu(TrashMenuPlan::items(store.status(), store.isEmptying()),
                             token.guard([this] { trashStore().openTrashWindow(services_.runtime()); }),
                             token.guard([this] { trashStore().emptyTrash(); }));
    }
    return shelfChipMenu(shelfStore().itemPaths().size(), std::move(openShelf),
                         token.guard([this] { shelfStore().clear(); }), services_.addFolder);
}

// ---- Pop-ups

void TrashAndShelfAssembly::showPopupMenu(const MenuModel& menu, QPoint global) {
    if (QMenu* shown = makeQMenu(menu, nullptr)) {
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->popup(global);
    }
}

QWidget* TrashAndShelfAssembly::makeTrashGridView(const StackPopupGridRequest& request) {
    auto& store = trashStore();
    const auto token = lifetime_.token();
    const auto closePopup = request.closePopup;
    // Closes the pop-up first, then shows the item in the file manager: only while the Trash is followed.
    const auto reveal = [this, token, closePopup](const std::string& location) {
        closePopup();
        if (!token.isAlive())
            return;
        auto& trash = trashStore();
        if (trash.isLive()) {
            trash.client().reveal(location);
            trash.revealOpenedWindow();
        }
    };
    const auto tap = [this, token, closePopup, reveal](const GridPopupCell& cell) {
        if (cell.kind == GridPopupCell::Kind::item) {
            reveal(cell.location);
            return;
        }
        closePopup();
        if (token.isAlive() && cell.kind == GridPopupCell::Kind::openInFinder)
            trashStore().openTrashWindow(services_.runtime());
        else if (token.isAlive())
            trashStore().emptyTrash();
    };
    const auto menu = [this, token, reveal](const GridPopupCell& cell, QPoint global) {
        if (!token.isAlive() || cell.kind != GridPopupCell::Kind::item)
            return;
        MenuModel items;
        items.add(ClosureMenuItem::action(platform::withFileManagerName("Show in %1"),
                                          [reveal, location = cell.location] { reveal(location); }));
        items.add(ClosureMenuItem::action("Copy Name", [name = cell.label] {
            QApplication::clipboard()->setText(QString::fromStdString(name));
        }));
        showPopupMenu(items, global);
    };
    auto* view = new GridPopupView({.onTap = tap, .onContextMenu = menu, .onDismiss = closePopup},
                                   request.scheme, services_.scheduler, services_.clock);
    // The grid follows the store while it shows; a loaded listing stays while a newer one is read.
    const auto refresh = [this, token, view = QPointer<GridPopupView>(view), limits = request.gridLimits] {
        if (!token.isAlive() || !view)
            return;
        const auto& trash = trashStore();
        view->setContent(GridPopupContent::trash(trash.listing(), trash.status(), limits));
        loadPopupImages(*view, false);
    };
    refresh();
    QObject::connect(&store, &TrashStateStore::stateChanged, view, refresh);
    QObject::connect(&store, &TrashStateStore::listingChanged, view, refresh);
    store.requestListing();
    return inChrome(view, request);
}

QWidget* TrashAndShelfAssembly::makeShelfGridView(const StackPopupGridRequest& request) {
    auto& shelf = shelfStore();
    const auto token = lifetime_.token();
    const auto closePopup = request.closePopup;
    auto* view = new GridPopupView(
        GridPopupView::Callbacks{
            .onTap =
                [this, token, closePopup, openFailed = request.openFailed](const GridPopupCell& cell) {
                    if (!token.isAlive())
                        return;
                    // Moved or deleted since the pop-up opened: said in the user's words, never as the file
                    // layer's error, with the offer to take it off the shelf.
                    if (const auto status = platform::fileItemStatus(cell.location);
                        !status && (status.error().value() == ENOENT || status.error().value() == ENOTDIR)) {
                        askToRemoveMissingShelfItem(cell.location);
                        return;
                    }
                    if (services_.fileOpener &&
                        !openItem(*services_.fileOpener, cell.location, cell.isDirectory)) {
                        openFailed(cell.location);
                        return;
                    }
                    closePopup();
                },
            .onContextMenu =
                [this, token, closePopup](const GridPopupCell& cell, QPoint global) {
                    if (!token.isAlive() || !services_.fileOpener)
                        return;
                    auto& parked = shelfStore();
                    auto& folders = services_.folders;
                    const auto remove = [&parked, path = cell.location] { parked.remove(path); };
                    FileItemMenuBuilder::Context context{.url = cell.location,
                                                         .isDirectory = cell.isDirectory,
                                                         .closePopup = closePopup,
                                                         .pinFolder = {},
                                                         .removeFromShelf = remove,
                                                         .onTrashed = remove};
                    if (cell.isDirectory && !folders.isPinned(cell.location))
                        context.pinFolder = [&folders, path = cell.location] { folders.append(path); };
                    showPopupMenu(
                        FileItemMenuBuilder::makeMenu(context, fileItemMenuServices(*services_.fileOpener)),
                        global);
                },
            .onDismiss = closePopup},
        request.scheme, services_.scheduler, services_.clock);
    // Until the parked items have been read off the main thread, each shows by its file name.
    std::vector<FolderContentsLoader::Entry> parked;
    for (const auto& path : shelf.itemPaths()) {
        FolderContentsLoader::Entry entry;
        entry.url = path;
        entry.name = std::filesystem::path(path).filename().string();
        parked.push_back(std::move(entry));
    }
    view->setContent(GridPopupContent::shelf(parked, request.gridLimits));
    // The grid follows the shelf while it shows; only the latest read is taken.
    const auto reload = [this, token, view = QPointer<GridPopupView>(view), limits = request.gridLimits,
                         generation = std::make_shared<std::uint64_t>(0)] {
        if (!token.isAlive() || !view)
            return;
        platform::asyncThenMain(
            *workQueue_, services_.scheduler, token,
            [paths = shelfStore().itemPaths()] { return FolderContentsLoader::entriesAtPaths(paths); },
            [this, view, limits, generation,
             current = ++*generation](const std::vector<FolderContentsLoader::Entry>& entries) {
                if (!view || current != *generation)
                    return;
                view->setContent(GridPopupContent::shelf(entries, limits));
                loadPopupImages(*view, true);
            });
    };
    QObject::connect(&shelf, &ShelfStore::itemPathsChanged, view, reload);
    // Gone items are pruned first; a prune that changed nothing still has the items read.
    shelf.prune([reload](bool) { reload(); });
    return inChrome(view, request);
}

void TrashAndShelfAssembly::askToRemoveMissingShelfItem(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const std::string message = "“" + name + "” can’t be found.";
    const std::string informative = "It was moved or deleted since it was put on the shelf.";
    if (services_.confirmAlert && services_.confirmAlert(message, informative, "Remove from Shelf"))
        shelfStore().remove(path);
}

void TrashAndShelfAssembly::loadPopupImages(GridPopupView& popup, bool withThumbnails) {
    if (!services_.fileIcons || !workQueue_)
        return;
    // 100-point icons, drawn sharp at scale 2.
    constexpr int kPixels = 200;
    for (const auto& cell : popup.content().cells) {
        if (cell.kind != GridPopupCell::Kind::item || popup.hasImage(cell.location))
            continue;
        // Held empty meanwhile, so a refresh before it lands asks only once.
        popup.setImage(cell.location, {});
        // A Trash item's URL names its file byte for byte; a shelf item is a plain path.
        const std::filesystem::path path =
            platform::pathOfFileURL(cell.location).value_or(std::filesystem::path(cell.location));
        const bool thumbnail = withThumbnails && cell.isAccessible && !cell.isDirectory;
        platform::asyncThenMain(
            *workQueue_, services_.scheduler,
            [icons = services_.fileIcons, path, thumbnail] {
                if (thumbnail)
                    if (auto picture = icons->thumbnail(path, kPixels))
                        return *picture;
                return icons->icon(path, kPixels);
            },
            [target = QPointer<GridPopupView>(&popup), key = cell.location](QImage image) {
                if (target)
                    target->setImage(key, std::move(image));
            });
    }
}

void TrashAndShelfAssembly::recolourGrid(QWidget& grid, ColorScheme scheme) {
    if (auto* view = qobject_cast<GridPopupView*>(&grid))
        view->setColorScheme(scheme);
}

FileItemMenuBuilder::Services TrashAndShelfAssembly::fileItemMenuServices(platform::FileOpener& opener) {
    return {
        .opener = opener,
        .applications =
            [&opener, icons = services_.appIcons](const std::filesystem::path& item) {
                std::vector<FileItemMenuBuilder::Application> apps;
                for (const auto& app : opener.applicationsFor(item)) {
                    auto icon = icons ? icons->iconForFile(app.path) : std::nullopt;
                    apps.push_back({app.path, app.name,
                                    icon ? std::make_shared<const QImage>(std::move(*icon)) : nullptr});
                }
                return apps;
            },
        .defaultApplication =
            [&opener](const std::filesystem::path& item) -> std::optional<std::filesystem::path> {
            for (const auto& app : opener.applicationsFor(item))
                if (app.isDefault)
                    return app.path;
            return std::nullopt;
        },
        .copyItem =
            [](const std::filesystem::path& item) {
                QApplication::clipboard()->setMimeData(platform::ui::fileDragData(item).release());
            },
        .copyText =
            [](const std::string& text) { QApplication::clipboard()->setText(QString::fromStdString(text)); },
        // Into the Trash the Trash chip shows, which then shows full at once.
        .moveToTrash = [finder = services_.finder](
                           const std::filesystem::path& item) { return finder->trashItem(item).has_value(); },
        .noteItemTrashed = [&store = trashStore()] { store.noteItemTrashed(); },
        .beep = [] { QApplication::beep(); }};
}

} // namespace wrenfold
