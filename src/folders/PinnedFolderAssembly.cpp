#include "app/AppDelegate.h"

#include "appearance/VuzeThemeTokens.h"
#include "chips/ClosureMenuItem.h"
#include "folders/FolderGridPopupView.h"
#include "folders/FolderIconResolver.h"
#include "folders/PinnedFolderChip.h"
#include "folders/PinnedFolderCoverStore.h"
#include "folders/PinnedFolderStore.h"
#include "platform/DispatchQueue.h"
#include "platform/FileListing.h"
#include "platform/FileOpener.h"
#include "platform/SystemLog.h"
#include "platform/host/FreedesktopFinderScripting.h"
#include "platform/ui/FileDrag.h"
#include "stacks/StackPopupCoordinator.h"
#include "stores/AppSettingsStore.h"
#include "strip/StripChip.h"
#include "trash/TrashStateStore.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace wrenfold {

namespace {

// A pinned folder's chip is the strip entry "folder-" followed by the folder's path.
constexpr std::string_view kFolderEntryPrefix = "folder-";

// How long a pop-up's opening may hold the main thread for its listing and for its first icons.
constexpr platform::TimeInterval kFolderListingWait = 0.15;
constexpr platform::TimeInterval kIconPreloadWait = 0.1;
constexpr std::size_t kPreloadedIcons = 60;

std::optional<std::string> folderPath(const StripChip& chip) {
    if (chip.kind != StripChip::Kind::pinnedFolder || !chip.entryID.starts_with(kFolderEntryPrefix))
        return std::nullopt;
    return chip.entryID.substr(kFolderEntryPrefix.size());
}

} // namespace

PinnedFolderCoverStore* AppDelegate::pinnedFolderCoverStore() {
    if (pinnedFolderCoverStore_)
        return pinnedFolderCoverStore_.get();
    if (!services_.fileIcons) {
        platform::Logger(services_.log, "PinnedFolderCoverStore")
            .notice("no file pictures: pinned folders show plain chips");
        return nullptr;
    }
    auto& folders = *pinnedFolderStore_;
    folderIcons_ = std::make_shared<FolderIconResolver>(*services_.fileIcons);
    pinnedFolderCoverStore_ = std::make_unique<PinnedFolderCoverStore>(
        PinnedFolderCoverStore::Services{.directoryEvents = services_.directoryEvents,
                                         .scheduler = services_.scheduler,
                                         .queues = services_.queues,
                                         .icons = folderIcons_,
                                         .log = services_.log,
                                         .appIcons = services_.appIcons},
        [&folders](const std::string& path) { return folders.sortOrder(path); },
        [&folders](const std::string& path) { return folders.isUnopenedSeed(path); });
    auto* covers = pinnedFolderCoverStore_.get();
    const auto sync = [covers, &folders] { covers->sync(folders.folderPaths()); };
    QObject::connect(&folders, &PinnedFolderStore::folderPathsChanged, covers, sync);
    QObject::connect(&folders, &PinnedFolderStore::sortOrdersChanged, covers, sync);
    sync();
    // A replaced or updated application shown in a cover shows its new icon once an application comes
    // forward.
    coverIconActivation_ = services_.workspace.observe(
        platform::WorkspaceEvent::didActivateApplication,
        [covers](const platform::WorkspaceNotification&) { covers->checkIconFreshness(); });
    return covers;
}

void AppDelegate::paintFolderChip(QPainter& painter, const QRectF& slot, const StripChip& chip, double scale,
                                  ColorScheme scheme, const FolderPopupPresence* presence) {
    const auto path = folderPath(chip);
    auto* covers = pinnedFolderCoverStore();
    if (!path || !covers)
        return;
    const auto& folders = *pinnedFolderStore_;
    PinnedFolderChip folder;
    folder.path = *path;
    if (const auto* cover = covers->cover(*path))
        folder.cover = *cover;
    folder.folderIcon = covers->folderIcon(*path, scheme == ColorScheme::dark);
    folder.sortOrder = folders.sortOrder(*path);
    folder.displayMode = folders.displayMode(*path);
    folder.viewMode = folders.viewMode(*path);
    folder.scale = scale;
    folder.hoverStyle = settingsStore_->hoverStyle();
    folder.colorScheme = scheme;
    if (presence)
        folder.openStyle = presence->openStyle(*path);
    folder.paint(painter, slot);
}

std::optional<MenuModel> AppDelegate::folderChipMenu(const StripChip& chip) {
    const auto path = folderPath(chip);
    if (!path)
        return std::nullopt;
    auto& folders = *pinnedFolderStore_;
    PinnedFolderChip folder;
    folder.path = *path;
    folder.sortOrder = folders.sortOrder(*path);
    folder.displayMode = folders.displayMode(*path);
    folder.viewMode = folders.viewMode(*path);
    PinnedFolderChip::Actions actions{
        .onPreview = {},
        .onOpenInFinder = {},
        .onAddFolder = {},
        .onRemove = [&folders, path = *path] { folders.remove(path); },
        .onSetSortOrder = [&folders,
                           path = *path](FolderSortOrder order) { folders.setSortOrder(order, path); },
        .onSetDisplayMode = [&folders,
                             path = *path](FolderDisplayMode mode) { folders.setDisplayMode(mode, path); },
        .onSetViewMode = [&folders, path = *path](FolderViewMode mode) { folders.setViewMode(mode, path); }};
    if (auto* opener = services_.fileOpener)
        actions.onOpenInFinder = [opener, path = *path] { opener->open(path); };
    return folder.makeMenu(actions);
}

void AppDelegate::makeFolderQueues() {
    if (folderReloadQueue_)
        return;
    folderReloadQueue_ =
        services_.queues.make(std::string(FolderPopupModel::kReloadQueueLabel), platform::QueueKind::serial,
                              platform::QualityOfService::userInitiated);
    folderIconQueue_ =
        services_.queues.make("com.ostrel.wrenfold.v2.folder-icons", platform::QueueKind::concurrent,
                              platform::QualityOfService::userInitiated);
}

std::optional<std::vector<FolderContentsLoader::Entry>>
AppDelegate::listFolderBriefly(const std::filesystem::path& folder, FolderSortOrder order) {
    if (!services_.completions)
        return std::nullopt;
    makeFolderQueues();
    return FolderContentsLoader::loadWithTimeout(folder, order, kFolderListingWait, *folderIconQueue_,
                                                 *services_.completions);
}

StackFolderOpening AppDelegate::openPinnedFolder(const std::string& path) {
    auto& folders = *pinnedFolderStore_;
    StackFolderOpening opening{
        .listing = std::nullopt, .sortOrder = folders.sortOrder(path), .viewMode = folders.viewMode(path)};
    auto* covers = pinnedFolderCoverStore();
    if (!covers)
        return opening;
    // The first opening of a seeded folder makes it an ordinary one: watched, listed and given a cover.
    if (folders.isUnopenedSeed(path)) {
        auto seeds = folders.unopenedSeedPaths();
        seeds.erase(path);
        folders.setUnopenedSeedPaths(std::move(seeds));
        covers->sync(folders.folderPaths());
    }
    makeFolderQueues();
    // The cover's listing, else a listing the main thread waits for briefly; the first page's icons are
    // fetched before the pop-up is drawn, so its first frame shows them.
    opening.listing = covers->cachedEntries(path, opening.sortOrder);
    if (!opening.listing)
        opening.listing = listFolderBriefly(path, opening.sortOrder);
    if (opening.listing && services_.completions) {
        std::vector<std::string> firstPage;
        for (std::size_t i = 0; i < std::min(kPreloadedIcons, opening.listing->size()); ++i)
            firstPage.push_back((*opening.listing)[i].url.string());
        folderIcons_->preloadIcons(firstPage, kIconPreloadWait, *folderIconQueue_, *services_.completions);
    }
    return opening;
}

FileItemMenuBuilder::Services AppDelegate::fileItemMenuServices(platform::FileOpener& opener) {
    return {
        .opener = opener,
        .applications = {},
        .defaultApplication = {},
        .copyItem =
            [](const std::filesystem::path& item) {
                QApplication::clipboard()->setMimeData(platform::ui::fileDragData(item).release());
            },
        .copyText =
            [](const std::string& text) { QApplication::clipboard()->setText(QString::fromStdString(text)); },
        // Into the Trash the Trash chip shows, which then shows full at once.
        .moveToTrash = [&trash = trashFinder()](
                           const std::filesystem::path& item) { return trash.trashItem(item).has_value(); },
        .noteItemTrashed = [&store = trashStore()] { store.noteItemTrashed(); },
        .beep = [] { QApplication::beep(); }};
}

std::unique_ptr<FolderGridPopupView> AppDelegate::makeFolderGridView(const std::string& path,
                                                                     const StackPopupGridRequest& request) {
    auto* opener = services_.fileOpener;
    if (!pinnedFolderCoverStore() || !opener)
        return nullptr;
    auto& folders = *pinnedFolderStore_;
    // A grid given its entries may come before any folder was opened.
    makeFolderQueues();
    auto opening = request.folder ? *request.folder : openPinnedFolder(path);
    const auto order = opening.sortOrder;
    return std::make_unique<FolderGridPopupView>(
        FolderGridPopupView::Services{.model = {.directoryEvents = services_.directoryEvents,
                                                .scheduler = services_.scheduler,
                                                .reloadQueue = folderReloadQueue_},
                                      .icons = folderIcons_,
                                      .iconQueue = folderIconQueue_,
                                      .menu = fileItemMenuServices(*opener),
                                      .clock = &services_.clock},
        path, order, std::move(opening.listing),
        [limits = request.gridLimits](int count, bool hasNote) {
            const auto shape = StackGridLayout::layoutWithNote(count, limits, hasNote);
            return FolderGridContent::Shape{shape.columns, shape.visibleRows, shape.scrolls};
        },
        FolderGridPopupView::Callbacks{
            .onFileOpened = request.closePopup,
            .onOpenFailed = request.openFailed,
            .onPinFolder =
                [&folders](const std::filesystem::path& folder) { folders.append(folder.string()); },
            .isFolderPinned =
                [&folders](const std::filesystem::path& folder) {
                    return folders.isPinned(folder.string());
                }},
        request.scheme);
}

} // namespace wrenfold
