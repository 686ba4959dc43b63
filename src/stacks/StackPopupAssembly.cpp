#include "stacks/StackPopupAssembly.h"

#include "accessibility/AXWindowReader.h"
#include "accessibility/FinderWindowContentsResolver.h"
#include "appearance/ColorSchemeChoice.h"
#include "folders/FolderGridPopupView.h"
#include "folders/FolderOptionsMenu.h"
#include "folders/PinnedFolderAssembly.h"
#include "folders/PinnedFolderCoverStore.h"
#include "folders/PinnedFolderStore.h"
#include "model/StripItem.h"
#include "panels/StripHost.h"
#include "platform/DesktopRoles.h"
#include "platform/DispatchQueue.h"
#include "platform/FileIcons.h"
#include "platform/FileOpener.h"
#include "platform/SystemLog.h"
#include "stacks/StackGridChrome.h"
#include "stacks/StackPopupChrome.h"
#include "stacks/StackPopupCoordinator.h"
#include "stacks/StackPopupFanView.h"
#include "stacks/StackPopupListMenu.h"
#include "stacks/StackPopupSnapshot.h"
#include "stores/AppSettingsStore.h"
#include "strip/StripChip.h"
#include "strip/VuzeStripView.h"

#include <QMenu>

namespace wrenfold {

namespace {
// Fan thumbnails are made for a display of this scale, as the grid's are.
constexpr double kFanThumbnailScale = 2;

// A folder's grid in the pop-up chrome: its back button steps the grid up one folder, and a new folder shows
// from its first row.
StackPopupChrome* makeFolderGridChrome(FolderGridPopupView* grid, const StackPopupGridRequest& request) {
    const auto made = makeStackGridChrome(
        grid, request,
        [grid] {
            const auto& content = grid->content();
            return StackGridChromeState{
                .header = {.title = content.title, .note = content.note, .showsBack = content.showsBack},
                .layout = {.columns = content.columns,
                           .visibleRows = content.visibleRows,
                           .scrolls = content.scrolls},
                .shown = grid->currentFolder().string()};
        },
        [weakGrid = QPointer<FolderGridPopupView>(grid)] {
            if (weakGrid)
                weakGrid->back();
        });
    QObject::connect(grid, &FolderGridPopupView::contentChanged, made.chrome, made.follow);
    return made.chrome;
}
} // namespace

StackPopupAssembly::StackPopupAssembly(Services services) : services_(std::move(services)) {}

StackPopupAssembly::~StackPopupAssembly() = default;

void StackPopupAssembly::runSnapshotIfRequested() {
    snapshot_ = std::make_unique<StackPopupSnapshot>(StackPopupSnapshot::Services{
        .scheduler = services_.scheduler,
        .environment = services_.environment,
        .paths = services_.paths,
        .fileIcons = services_.fileIcons,
        .queues = &services_.queues,
        .makeGrid = popupContent().makeGrid,
        .screens = services_.screens,
        .scheme = colorSchemeFor(services_.settings.appearanceMode()),
        // The folders' resolver, made with their covers; without file pictures there is none.
        .gridIcons = [this, token = lifetime_.token()]() -> std::shared_ptr<FolderIconResolver> {
            return token.isAlive() && services_.folders.coverStore() ? services_.folders.iconResolver()
                                                                     : nullptr;
        },
        .completions = services_.completions});
    if (!snapshot_->runIfRequested())
        snapshot_.reset();
}

std::unique_ptr<FolderGridPopupView>
StackPopupAssembly::makeFolderGridView(const std::string& path, const StackPopupGridRequest& request) {
    return services_.folders.makeGridView(
        path, {.opening = request.folder,
               .shape =
                   [limits = request.gridLimits](int count, bool hasNote) {
                       const auto shape = StackGridLayout::layoutWithNote(count, limits, hasNote);
                       return FolderGridContent::Shape{shape.columns, shape.visibleRows, shape.scrolls};
                   },
               .closePopup = request.closePopup,
               .openFailed = request.openFailed,
               .scheme = request.scheme});
}

StackPopupContentProvider StackPopupAssembly::popupContent() {
    StackPopupContentProvider content;
    const auto token = lifetime_.token();
    content.makeGrid = [this, token](const StackPopupGridRequest& request) -> QWidget* {
        if (!token.isAlive())
            return nullptr;
        switch (request.content.kind) {
        case PopupContent::Kind::folder: {
            auto* grid = makeFolderGridView(request.content.path, request).release();
            return grid ? makeFolderGridChrome(grid, request) : nullptr;
        }
        case PopupContent::Kind::shelf:
            return services_.makeShelfGrid(request);
        case PopupContent::Kind::trash:
            return services_.makeTrashGrid(request);
        }
        return nullptr;
    };
    content.trashPopupClosed = token.guard([this] { services_.trashPopupClosed(); });
    content.openFolder = [this, token](const std::string& path) {
        return token.isAlive() ? services_.folders.open(path) : StackFolderOpening{};
    };
    if (const auto* icons = services_.fileIcons)
        content.icon = [icons](const std::filesystem::path& item) { return icons->icon(item, 128); };
    content.loadFanThumbnails = token.guard([this](StackPopupFanView& fan) {
        auto& folders = services_.folders;
        // The resolver comes with the folders' covers; without file pictures there is none.
        if (!folders.iconResolver())
            return;
        fan.loadThumbnails(
            {.icons = folders.iconResolver(), .queue = folders.iconQueue(), .scheduler = services_.scheduler},
            kFanThumbnailScale);
    });
    // Every grid stands in the pop-up chrome: the chrome and the grid's labels take the new scheme.
    content.recolourGrid = [recolourZoneGrid = services_.recolourZoneGrid](QWidget& made,
                                                                           ColorScheme scheme) {
        auto* chrome = dynamic_cast<StackPopupChrome*>(&made);
        if (!chrome)
            return;
        chrome->setEnvironmentScheme(scheme);
        if (auto* folder = qobject_cast<FolderGridPopupView*>(chrome->grid()))
            folder->setColorScheme(scheme);
        else if (chrome->grid() && recolourZoneGrid)
            recolourZoneGrid(*chrome->grid(), scheme);
    };
    auto* opener = services_.fileOpener;
    if (!opener)
        return content;
    content.open = [opener](const std::filesystem::path& item) { return opener->open(item); };
    content.itemMenu = [services = services_.fileItemMenu(*opener), &folderStore = services_.folderStore](
                           const FolderContentsLoader::Entry& entry, std::function<void()> closePopup) {
        FileItemMenuBuilder::Context context{.url = entry.url,
                                             .isDirectory = entry.isDirectory,
                                             .closePopup = std::move(closePopup),
                                             .pinFolder = {},
                                             .removeFromShelf = {},
                                             .onTrashed = {}};
        // A folder in the fan can be pinned beside the one it lies in, unless it is pinned already.
        if (entry.isDirectory && !folderStore.isPinned(entry.url.string()))
            context.pinFolder = [&folderStore, path = entry.url.string()] { folderStore.append(path); };
        return std::optional(FileItemMenuBuilder::makeMenu(context, services));
    };
    content.listMenu = [this, token,
                        opener](const std::string& path,
                                const StackFolderOpening& opening) -> std::shared_ptr<StackPopupListMenu> {
        if (!token.isAlive())
            return nullptr;
        auto& folders = services_.folderStore;
        auto list = std::make_shared<StackPopupListMenu>(
            opening.sortOrder,
            StackPopupListMenu::Services{
                .open = [opener](const std::filesystem::path& item) { opener->open(item); },
                .listWithTimeout =
                    [this, token](const std::filesystem::path& folder, FolderSortOrder order) {
                        return token.isAlive() ? services_.folders.listBriefly(folder, order) : std::nullopt;
                    }});
        MenuModel& menu = list->menu();
        list->populate(menu, path, opening.listing);
        menu.addSeparator();
        FolderOptionsMenu options{
            .sortOrder = opening.sortOrder,
            .displayMode = folders.displayMode(path),
            .viewMode = opening.viewMode,
            .onSetSortOrder = [&folders, path](FolderSortOrder order) { folders.setSortOrder(order, path); },
            .onSetDisplayMode = [&folders,
                                 path](FolderDisplayMode mode) { folders.setDisplayMode(mode, path); },
            .onSetViewMode = [&folders, path](FolderViewMode mode) { folders.setViewMode(mode, path); }};
        menu.add(ClosureMenuItem::action("Options", {})).submenu = options.make().items;
        menu.add(ClosureMenuItem::action(platform::withFileManagerName("Open in %1"),
                                         [opener, path] { opener->open(path); }));
        return list;
    };
    content.showMenu = [](StackPopupListMenu& list, QPoint global,
                          std::function<void()> done) -> std::function<void()> {
        QPointer<QMenu> shown = list.makeQMenu(nullptr);
        shown->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(shown.data(), &QMenu::aboutToHide, shown.data(), std::move(done));
        shown->popup(global);
        return [shown] {
            if (shown)
                shown->close();
        };
    };
    content.showItemMenu = [](const MenuModel& menu, QWidget* over, QPoint global) {
        auto* shown = makeQMenu(menu, over);
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->popup(global);
    };
    return content;
}

// What a Finder-window preview reads with; shared with the reads in flight so that none outlives it.
struct FinderPreviewReading {
    FinderPreviewReading(platform::Accessibility& accessibility, platform::Clock& clock,
                         platform::Workspace& workspace,
                         std::shared_ptr<platform::FinderScripting> finderScripting, platform::SystemLog& log)
        : reader(accessibility, clock), finder(std::move(finderScripting)),
          resolver(reader, workspace, *finder, clock, log) {}

    AXWindowReader reader;
    std::shared_ptr<platform::FinderScripting> finder;
    FinderWindowContentsResolver resolver;
};

void StackPopupAssembly::previewFinderWindow(const StripItem& item, const platform::Rect& anchor,
                                             const QPointer<StackPopupCoordinator>& popups) {
    if (!finderPreviewQueue_) {
        finderPreviewQueue_ =
            services_.queues.make(std::string(platform::kBundleIdentifier) + ".finder-preview",
                                  platform::QueueKind::serial, platform::QualityOfService::userInitiated);
        finderPreview_ = std::make_shared<FinderPreviewReading>(
            services_.accessibility, services_.clock, services_.workspace, services_.finder, services_.log);
    }
    const FinderWindowReference reference{
        .pid = item.pid, .windowNumber = item.windowNumber, .title = item.title, .bounds = item.bounds};
    // Resolving may ask the file manager for its windows, which can take seconds: never on the main thread.
    platform::asyncThenMain(
        *finderPreviewQueue_, services_.scheduler,
        [reading = finderPreview_, reference]() -> std::optional<QUrl> {
            const auto target = reading->resolver.resolveFinderWindowContentsTarget(reference, "preview");
            if (!target)
                return std::nullopt;
            if (const auto* url = std::get_if<QUrl>(&*target))
                return *url;
            const auto matched = reading->resolver.matchFinderWindowViaAppleEvents(
                std::get<FinderWindowAppleEventsTarget>(*target), "preview");
            return matched ? std::optional(*matched) : std::nullopt;
        },
        [popups, anchor](const std::optional<QUrl>& folder) {
            if (!popups || !folder || !folder->isLocalFile())
                return;
            popups->toggle(PopupContent::folder(folder->toLocalFile().toStdString()),
                           FolderPopupOrigin::finderWindowPreview, anchor);
        });
}

void toggleZonePopup(StackPopupCoordinator* popups, const VuzeStripView* strip, const StripChip& chip) {
    if (!popups || !strip)
        return;
    const bool trash = chip.kind == StripChip::Kind::trash;
    const platform::Rect frame = trash ? strip->frames().trashFrame : strip->frames().shelfFrame;
    const auto anchor = frame == platform::Rect() ? std::nullopt : strip->screenRect(frame);
    if (anchor)
        popups->toggle(trash ? PopupContent::trash() : PopupContent::shelf(), FolderPopupOrigin::pinnedFolder,
                       *anchor);
}

StackPopupCoordinator* StackPopupAssembly::makeStackPopups(const StripHostContext& context) {
    auto& settings = services_.settings;
    auto& folders = services_.folderStore;
    auto* popups = new StackPopupCoordinator(
        {.clock = services_.clock,
         .scheduler = services_.scheduler,
         .log = services_.log,
         .pointer = services_.pointer,
         .windowRoles = services_.panelWindowRoles},
        {.willOpen = context.onPopupWillOpen,
         .openChanged = context.onPopupOpenChanged,
         .folderTooltip = context.onFolderPopupTooltip,
         .screen = context.stripScreen,
         .stripLevel = context.stripPanelLevel,
         .primaryScreenMaxY = context.primaryScreenMaxY,
         .stripHeight = [&settings] { return settings.vuzePanelHeight().points; },
         .stripFrame = context.stripPanelFrame,
         .stackedCover =
             [&folders, this, token = lifetime_.token()](const std::string& path) {
                 auto* covers = token.isAlive() ? services_.folders.coverStore() : nullptr;
                 const auto* cover = covers ? covers->cover(path) : nullptr;
                 return folders.displayMode(path) == FolderDisplayMode::stack && cover &&
                        !cover->layers.empty();
             },
         .usesLiquidGlass = context.usesLiquidGlass,
         .scheme = [&settings] { return colorSchemeFor(settings.appearanceMode()); }},
        popupContent());
    // The open folder's pop-up follows its pinning and its modes.
    QObject::connect(&folders, &PinnedFolderStore::folderPathsChanged, popups,
                     [popups, &folders] { popups->pinnedFoldersChanged(folders.folderPaths()); });
    QObject::connect(&folders, &PinnedFolderStore::sortOrdersChanged, popups,
                     [popups] { popups->refreshActiveFolder(); });
    QObject::connect(&folders, &PinnedFolderStore::viewModesChanged, popups,
                     [popups] { popups->refreshActiveFolder(); });
    // Open pop-ups follow the appearance as the strip does.
    QObject::connect(&settings, &AppSettingsStore::effectiveAppearanceChanged, popups,
                     [popups] { popups->appearanceChanged(); });
    // The shelf's or the Trash's chip switched on or off closes its open pop-up.
    const auto closeShowing = [popups](PopupContent content) {
        return [popups, content] {
            if (const auto& active = popups->sessions().active(); active && active->content == content)
                popups->dismiss(false);
        };
    };
    QObject::connect(&settings, &AppSettingsStore::showShelfChanged, popups,
                     closeShowing(PopupContent::shelf()));
    QObject::connect(&settings, &AppSettingsStore::showTrashChanged, popups,
                     closeShowing(PopupContent::trash()));
    return popups;
}

} // namespace wrenfold
