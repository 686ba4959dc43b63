#include "app/AppDelegate.h"

#include "appearance/AppearanceOverrides.h"
#include "appearance/ColorSchemeChoice.h"
#include "appearance/VuzeThemeTokens.h"
#include "chips/ClosureMenuItem.h"
#include "folders/FileItemMenu.h"
#include "folders/FolderContentsLoader.h"
#include "folders/PinnedFolderStore.h"
#include "platform/DispatchQueue.h"
#include "platform/FileIcons.h"
#include "platform/FileOpener.h"
#include "platform/Paths.h"
#include "platform/Pointer.h"
#include "platform/Screens.h"
#include "platform/SystemLog.h"
#include "platform/Volumes.h"
#include "platform/host/FreedesktopFinderScripting.h"
#include "platform/ui/ScreenCoordinates.h"
#include "runtime/AppRuntime.h"
#include "stores/AppSettingsStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "strip/StripChip.h"
#include "strip/StripRowPainter.h"
#include "trash/FinderNewWindowOpener.h"
#include "trash/FinderTrashClient.h"
#include "trash/GridPopupWindow.h"
#include "trash/ShelfStore.h"
#include "trash/TrashChips.h"
#include "trash/TrashStateStore.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QUrl>

#include <algorithm>
#include <map>

namespace wrenfold {

namespace {

// What a pop-up's grid may grow to above its chip on the screen it opens on.
StackGridLayout::Limits popupLimits(const QRect& anchor) {
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1440, 900);
    return StackGridLayout::Limits::stack(area.width(), area.height(),
                                          std::max(0, anchor.top() - area.top()));
}

} // namespace

platform::FreedesktopFinderScripting& AppDelegate::trashFinder() {
    if (!trashFinder_)
        trashFinder_ = std::make_shared<platform::FreedesktopFinderScripting>(services_.paths.home());
    return *trashFinder_;
}

TrashStateStore& AppDelegate::trashStore() {
    if (trashStore_)
        return *trashStore_;
    trashFinder();
    trashWorkQueue_ =
        services_.queues.make(std::string(platform::kBundleIdentifier) + ".trash-work",
                              platform::QueueKind::concurrent, platform::QualityOfService::userInitiated);
    const auto weak = weak_from_this();
    trashStore_ = std::make_unique<TrashStateStore>(TrashStateStore::liveServices(
        {.scheduler = services_.scheduler,
         .queues = services_.queues,
         .workQueue = *trashWorkQueue_,
         .workspace = services_.workspace,
         .log = services_.log,
         .trash = trashFinder_,
         .directoryEvents = services_.directoryEvents,
         // Asked on a later turn of the main loop, never inside the request that wants it.
         .confirmEmpty =
             [weak, &scheduler = services_.scheduler](std::function<void(bool)> answer) {
                 scheduler.post([weak, answer = std::move(answer)] {
                     const auto self = weak.lock();
                     if (!self)
                         return;
                     if (!self->services_.confirmAlert) {
                         platform::Logger(self->services_.log, "FinderTrash")
                             .notice("no way to ask before emptying the Trash: not emptied");
                         answer(false);
                         return;
                     }
                     answer(self->services_.confirmAlert(
                         "Are you sure you want to permanently erase the items in the Trash?",
                         "You can’t undo this action.", "Empty Trash"));
                 });
             },
         .beep = [] { QApplication::beep(); },
         .notify =
             [weak](const TrashNotice& notice) {
                 const auto self = weak.lock();
                 if (!self)
                     return;
                 if (notice.kind == TrashNotice::Kind::ejectFailed) {
                     self->presentAlert("You can’t eject “" + notice.names.front() + "” because it’s in use.",
                                        "");
                     return;
                 }
                 std::string names;
                 for (const auto& name : notice.names)
                     names += (names.empty() ? "" : ", ") + name;
                 self->presentAlert("The operation can’t be completed because the item “" + names +
                                        "” is in use.",
                                    "Quit the app, then try again.");
             },
         .openTrashFolder =
             [weak] {
                 const auto self = weak.lock();
                 if (self && self->services_.fileOpener)
                     self->services_.fileOpener->open(self->trashFinder().filesFolder());
             }}));
    // The chips and the pop-up follow the store.
    QObject::connect(trashStore_.get(), &TrashStateStore::stateChanged, trashStore_.get(), [weak] {
        if (const auto self = weak.lock())
            self->refreshTrashPopup();
    });
    QObject::connect(trashStore_.get(), &TrashStateStore::listingChanged, trashStore_.get(), [weak] {
        if (const auto self = weak.lock())
            self->refreshTrashPopup();
    });
    return *trashStore_;
}

ShelfStore& AppDelegate::shelfStore() {
    if (!shelfStore_) {
        if (!trashWorkQueue_)
            trashStore();
        shelfStore_ = std::make_unique<ShelfStore>(services_.defaults, *trashWorkQueue_, services_.scheduler,
                                                   services_.paths.home().string());
        QObject::connect(shelfStore_.get(), &ShelfStore::itemPathsChanged, shelfStore_.get(),
                         [weak = weak_from_this()] {
                             if (const auto self = weak.lock())
                                 self->reloadShelfPopup();
                         });
    }
    return *shelfStore_;
}

void AppDelegate::startTrashAndShelf() {
    shelfStore();
    auto& store = trashStore();
    auto& settings = *settingsStore_;
    store.setEnabled(settings.showTrash());
    showTrashSubscription_ =
        QObject::connect(&settings, &AppSettingsStore::showTrashChanged, &store,
                         [&store, &settings] { store.setEnabled(settings.showTrash()); });
    store.start(TrashStateStore::makeTrashWindowRevealer(runtime()));
}

void AppDelegate::stopTrashAndShelf() {
    closeTrashPopup();
    closeShelfPopup();
    QObject::disconnect(showTrashSubscription_);
    if (trashStore_)
        trashStore_->stop();
}

std::function<void()> AppDelegate::finderWindowOpener() {
    if (!services_.fileOpener || !services_.completions)
        return {};
    if (!finderNewWindowOpener_) {
        finderNewWindowOpener_ = std::make_shared<FinderNewWindowOpener>(
            FinderNewWindowOpener::Services{.finder = trashFinder(),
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
    return [opener = finderNewWindowOpener_, finder = trashFinder_] { opener->openNewWindow(); };
}

// ---- Drops

void AppDelegate::dropOnTrash(const std::vector<std::string>& paths) {
    // The path a drop and a running application's bundle are compared by: resolved, no trailing "/".
    const auto standard = [](const std::filesystem::path& path) {
        std::error_code error;
        auto resolved = std::filesystem::weakly_canonical(path, error);
        std::string text = (error ? path.lexically_normal() : resolved).string();
        if (text.size() > 1 && text.ends_with('/'))
            text.pop_back();
        return text;
    };
    std::vector<std::string> running;
    for (const auto& app : services_.workspace.runningApplications())
        if (app.bundleURL)
            running.push_back(app.bundleURL->string());
    trashStore();
    struct Groups {
        std::vector<std::string> volumes, inUse, applications, others;
        // The identifiers of the applications dropped as their bundles themselves (not links to them).
        std::map<std::string, std::string> bundleIDs;
    };
    // Sorted off the main thread, since it reads the file system; acted on back on the main thread.
    platform::asyncThenMain(
        *trashWorkQueue_, services_.scheduler,
        [paths, running = std::move(running), standard, &workspace = services_.workspace] {
            std::vector<std::string> runningPaths;
            for (const auto& bundle : running)
                runningPaths.push_back(standard(bundle));
            Groups groups;
            for (const auto& path : paths) {
                const auto item = standard(path);
                std::error_code error;
                const bool isApplication =
                    std::filesystem::is_directory(item, error) &&
                    QString::fromStdString(item).endsWith(QStringLiteral(".app"), Qt::CaseInsensitive);
                if (item != "/" && platform::isMountPoint(item))
                    groups.volumes.push_back(path);
                else if (std::ranges::find(runningPaths, item) != runningPaths.end())
                    groups.inUse.push_back(path);
                else if (isApplication) {
                    groups.applications.push_back(path);
                    std::string given = std::filesystem::path(path).lexically_normal().string();
                    if (given.size() > 1 && given.ends_with('/'))
                        given.pop_back();
                    if (given == item)
                        if (auto id = bundleIdentifierAt(workspace, item))
                            groups.bundleIDs.emplace(path, std::move(*id));
                } else
                    groups.others.push_back(path);
            }
            return groups;
        },
        [weak = weak_from_this()](const Groups& groups) {
            const auto self = weak.lock();
            if (!self)
                return;
            auto& store = self->trashStore();
            store.eject(groups.volumes);
            // Running applications are never moved.
            store.reportItemsInUse(groups.inUse);
            // An application thrown away from the strip leaves the kept applications and the drawer.
            store.moveToTrash(groups.applications, [weak = std::weak_ptr(self), ids = groups.bundleIDs](
                                                       const std::vector<std::string>& moved) {
                const auto owner = weak.lock();
                if (!owner)
                    return;
                for (const auto& path : moved) {
                    const auto id = ids.find(path);
                    if (id == ids.end())
                        continue;
                    if (KeptAppStore::normalizedBundleID(id->second))
                        owner->keptAppStore().remove(id->second);
                    if (const auto& drawer = owner->drawerStore().bundleIDs();
                        std::ranges::find(drawer, id->second) != drawer.end())
                        owner->drawerStore().remove(id->second);
                }
            });
            store.recycle(groups.others);
        });
}

void AppDelegate::dropOnShelf(const std::vector<std::string>& paths) {
    shelfStore().add(paths);
}

// ---- Chips

void AppDelegate::paintZoneChip(QPainter& painter, const QRectF& slot, const StripChip& chip, double scale,
                                ColorScheme scheme, const ZoneChipLook& look) {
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
    paintShelfChip(painter, slot,
                   {.itemCount = shelfStore().itemPaths().size(),
                    .dropProgress = look.dropProgress,
                    .hoverScale = look.hoverScale,
                    .tileStyle = AppearanceOverrides(services_.environment).resolvedShelfTile(theme)},
                   scale, scheme);
}

std::optional<MenuModel> AppDelegate::zoneChipMenu(const StripChip& chip) {
    const auto weak = weak_from_this();
    if (chip.kind == StripChip::Kind::trash) {
        auto& store = trashStore();
        return trashChipMenu(
            TrashMenuPlan::items(store.status(), store.isEmptying()),
            [weak] {
                if (const auto self = weak.lock())
                    self->trashStore().openTrashWindow(self->runtime());
            },
            [weak] {
                if (const auto self = weak.lock())
                    self->trashStore().emptyTrash();
            });
    }
    return shelfChipMenu(
        shelfStore().itemPaths().size(),
        [weak] {
            if (const auto self = weak.lock())
                self->toggleShelfPopup(self->shelfAnchor_);
        },
        [weak] {
            if (const auto self = weak.lock())
                self->shelfStore().clear();
        },
        [weak] {
            const auto self = weak.lock();
            if (!self)
                return;
            const QString folder = QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Add Folder"));
            if (!folder.isEmpty())
                self->pinnedFolderStore().append(folder.toStdString());
        });
}

// ---- Pop-ups

void AppDelegate::showPopupMenu(const MenuModel& menu, QPoint global) {
    if (QMenu* shown = makeQMenu(menu, nullptr)) {
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->popup(global);
    }
}

void AppDelegate::toggleTrashPopup(const QRect& anchor) {
    if (trashPopup_) {
        closeTrashPopup();
        return;
    }
    closeShelfPopup();
    const auto weak = weak_from_this();
    const auto act = [weak](auto work) {
        return [weak, work](auto&&... args) {
            if (const auto self = weak.lock())
                work(*self, args...);
        };
    };
    trashPopup_ = std::make_unique<GridPopupWindow>(
        GridPopupWindow::Callbacks{
            .onTap = act([](AppDelegate& self, std::size_t index) {
                const auto cell = self.trashPopup_->content().cells.at(index);
                self.closeTrashPopup();
                auto& store = self.trashStore();
                switch (cell.kind) {
                case GridPopupCell::Kind::item:
                    if (store.isLive()) {
                        store.client().reveal(cell.location);
                        store.revealOpenedWindow();
                    }
                    break;
                case GridPopupCell::Kind::openInFinder:
                    store.openTrashWindow(self.runtime());
                    break;
                case GridPopupCell::Kind::emptyTrash:
                    store.emptyTrash();
                    break;
                }
            }),
            .onContextMenu = act([](AppDelegate& self, std::size_t index, QPoint global) {
                const auto cell = self.trashPopup_->content().cells.at(index);
                if (cell.kind != GridPopupCell::Kind::item)
                    return;
                MenuModel menu;
                const auto weakSelf = self.weak_from_this();
                menu.add(ClosureMenuItem::action("Show in Finder", [weakSelf, cell] {
                    const auto again = weakSelf.lock();
                    if (!again)
                        return;
                    again->closeTrashPopup();
                    auto& store = again->trashStore();
                    if (store.isLive()) {
                        store.client().reveal(cell.location);
                        store.revealOpenedWindow();
                    }
                }));
                menu.add(ClosureMenuItem::action("Copy Name", [name = cell.label] {
                    QApplication::clipboard()->setText(QString::fromStdString(name));
                }));
                self.showPopupMenu(menu, global);
            }),
            .onDismiss = act([](AppDelegate& self) { self.closeTrashPopup(); })},
        colorSchemeFor(settingsStore_->appearanceMode()), services_.scheduler, services_.clock);
    refreshTrashPopup();
    trashPopup_->placeAbove(anchor);
    trashPopup_->show();
    watchPopupClickAway(anchor);
    trashStore().requestListing();
}

void AppDelegate::refreshTrashPopup() {
    if (!trashPopup_)
        return;
    const QPoint bottomCentre(trashPopup_->geometry().center().x(), trashPopup_->geometry().bottom());
    const auto& store = *trashStore_;
    trashPopup_->setContent(GridPopupContent::trash(store.listing(), store.status(),
                                                    popupLimits(QRect(bottomCentre, QSize(1, 1)))));
    if (trashPopup_->isVisible())
        trashPopup_->move(bottomCentre.x() - trashPopup_->width() / 2,
                          bottomCentre.y() - trashPopup_->height());
    loadPopupImages(*trashPopup_, false);
}

void AppDelegate::closeTrashPopup() {
    if (auto popup = std::move(trashPopup_)) {
        popupClickAwayLocal_.reset();
        popupClickAwayGlobal_.reset();
        popup->hide();
        if (trashStore_)
            trashStore_->popupDidClose();
    }
}

void AppDelegate::toggleShelfPopup(const QRect& anchor) {
    shelfAnchor_ = anchor;
    if (shelfPopup_) {
        closeShelfPopup();
        return;
    }
    closeTrashPopup();
    const auto weak = weak_from_this();
    shelfPopup_ = std::make_unique<GridPopupWindow>(
        GridPopupWindow::Callbacks{
            .onTap =
                [weak](std::size_t index) {
                    const auto self = weak.lock();
                    if (!self)
                        return;
                    const auto cell = self->shelfPopup_->content().cells.at(index);
                    if (self->services_.fileOpener)
                        openItem(*self->services_.fileOpener, cell.location, cell.isDirectory);
                    self->closeShelfPopup();
                },
            .onContextMenu =
                [weak](std::size_t index, QPoint global) {
                    const auto self = weak.lock();
                    if (!self || !self->services_.fileOpener)
                        return;
                    const auto cell = self->shelfPopup_->content().cells.at(index);
                    auto& shelf = self->shelfStore();
                    auto& folders = self->pinnedFolderStore();
                    const auto remove = [&shelf, path = cell.location] { shelf.remove(path); };
                    FileItemMenuBuilder::Context context{.url = cell.location,
                                                         .isDirectory = cell.isDirectory,
                                                         .closePopup =
                                                             [weak] {
                                                                 if (const auto again = weak.lock())
                                                                     again->closeShelfPopup();
                                                             },
                                                         .pinFolder = {},
                                                         .removeFromShelf = remove,
                                                         .onTrashed = remove};
                    if (cell.isDirectory && !folders.isPinned(cell.location))
                        context.pinFolder = [&folders, path = cell.location] { folders.append(path); };
                    self->showPopupMenu(FileItemMenuBuilder::makeMenu(
                                            context, self->fileItemMenuServices(*self->services_.fileOpener)),
                                        global);
                },
            .onDismiss =
                [weak] {
                    if (const auto self = weak.lock())
                        self->closeShelfPopup();
                }},
        colorSchemeFor(settingsStore_->appearanceMode()), services_.scheduler, services_.clock);
    shelfPopup_->setContent(GridPopupContent::shelf({}, popupLimits(anchor)));
    shelfPopup_->placeAbove(anchor);
    // Gone items are pruned first; the pop-up then shows what is left, read off the main thread.
    shelfStore().prune([weak](bool) {
        if (const auto self = weak.lock())
            self->reloadShelfPopup();
    });
}

void AppDelegate::reloadShelfPopup() {
    if (!shelfPopup_)
        return;
    const auto generation = ++shelfLoadGeneration_;
    platform::asyncThenMain(
        *trashWorkQueue_, services_.scheduler,
        [paths = shelfStore_->itemPaths()] { return FolderContentsLoader::entriesAtPaths(paths); },
        [weak = weak_from_this(), generation](std::vector<FolderContentsLoader::Entry> entries) {
            const auto self = weak.lock();
            if (!self || !self->shelfPopup_ || generation != self->shelfLoadGeneration_)
                return;
            self->shelfPopup_->setContent(GridPopupContent::shelf(entries, popupLimits(self->shelfAnchor_)));
            self->shelfPopup_->placeAbove(self->shelfAnchor_);
            if (!self->shelfPopup_->isVisible()) {
                self->shelfPopup_->show();
                self->watchPopupClickAway(self->shelfAnchor_);
            }
            self->loadPopupImages(*self->shelfPopup_, true);
        });
}

void AppDelegate::closeShelfPopup() {
    ++shelfLoadGeneration_;
    if (auto popup = std::move(shelfPopup_)) {
        popupClickAwayLocal_.reset();
        popupClickAwayGlobal_.reset();
        popup->hide();
    }
}

void AppDelegate::watchPopupClickAway(const QRect& anchor) {
    if (!services_.pointer || !services_.screens)
        return;
    const auto screens = services_.screens->screens();
    if (screens.empty())
        return;
    const platform::ui::ScreenCoordinates coordinates(screens.front().frame.maxY());
    const auto handler = [weak = weak_from_this(), coordinates, anchor](const platform::PointerEvent& event) {
        using Kind = platform::PointerEventKind;
        if (event.kind != Kind::leftDown && event.kind != Kind::rightDown && event.kind != Kind::otherDown)
            return;
        const auto self = weak.lock();
        if (!self)
            return;
        const GridPopupWindow* popup = self->trashPopup_ ? self->trashPopup_.get() : self->shelfPopup_.get();
        const QPoint at = coordinates.toQt(event.location).toPoint();
        // A press on the chip itself toggles the pop-up through the chip's click; one in a cell's menu
        // belongs to the pop-up.
        if (!popup || popup->geometry().contains(at) || anchor.contains(at) ||
            QApplication::activePopupWidget())
            return;
        self->closeTrashPopup();
        self->closeShelfPopup();
    };
    popupClickAwayLocal_ = services_.pointer->addMonitor(platform::PointerMonitorScope::local, handler);
    popupClickAwayGlobal_ = services_.pointer->addMonitor(platform::PointerMonitorScope::global, handler);
}

void AppDelegate::loadPopupImages(GridPopupWindow& popup, bool withThumbnails) {
    if (!services_.fileIcons || !trashWorkQueue_)
        return;
    // 100-point icons, drawn sharp at scale 2.
    constexpr int kPixels = 200;
    for (const auto& cell : popup.content().cells) {
        if (cell.kind != GridPopupCell::Kind::item || popup.hasImage(cell.location))
            continue;
        // Held empty meanwhile, so a refresh before it lands asks only once.
        popup.setImage(cell.location, {});
        const QString location = QString::fromStdString(cell.location);
        const std::filesystem::path path =
            (location.startsWith(QStringLiteral("file:")) ? QUrl(location).toLocalFile() : location)
                .toStdString();
        const bool thumbnail = withThumbnails && cell.isAccessible && !cell.isDirectory;
        platform::asyncThenMain(
            *trashWorkQueue_, services_.scheduler,
            [icons = services_.fileIcons, path, thumbnail] {
                if (thumbnail)
                    if (auto picture = icons->thumbnail(path, kPixels))
                        return *picture;
                return icons->icon(path, kPixels);
            },
            [target = QPointer<GridPopupWindow>(&popup), key = cell.location](QImage image) {
                if (target)
                    target->setImage(key, std::move(image));
            });
    }
}

} // namespace wrenfold
