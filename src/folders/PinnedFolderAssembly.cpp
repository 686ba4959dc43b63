#include "folders/PinnedFolderAssembly.h"

#include "folders/FolderDropper.h"
#include "folders/FolderGridPopupView.h"
#include "folders/FolderIconResolver.h"
#include "folders/FolderPopupModel.h"
#include "folders/FolderPopupPresence.h"
#include "folders/PinnedFolderChip.h"
#include "folders/PinnedFolderCoverStore.h"
#include "folders/PinnedFolderStore.h"
#include "platform/DispatchQueue.h"
#include "platform/FileOpener.h"
#include "platform/SystemLog.h"
#include "stores/AppSettingsStore.h"

#include <QApplication>
#include <QFileDialog>

#include <algorithm>

namespace wrenfold {

namespace {

// A pinned folder's chip is the strip entry "folder-" followed by the folder's path.
constexpr std::string_view kFolderEntryPrefix = "folder-";

// How long a pop-up's opening may hold the main thread for its listing and for its first icons.
constexpr platform::TimeInterval kFolderListingWait = 0.15;
constexpr platform::TimeInterval kIconPreloadWait = 0.1;
constexpr std::size_t kPreloadedIcons = 60;

std::optional<std::string> folderPath(std::string_view entryID) {
    if (!entryID.starts_with(kFolderEntryPrefix))
        return std::nullopt;
    return std::string(entryID.substr(kFolderEntryPrefix.size()));
}

} // namespace

PinnedFolderAssembly::PinnedFolderAssembly(Services services)
    : services_(std::move(services)), store_(services_.defaults, services_.log, services_.home) {}

PinnedFolderAssembly::~PinnedFolderAssembly() = default;

PinnedFolderCoverStore* PinnedFolderAssembly::coverStore() {
    if (coverStore_)
        return coverStore_.get();
    if (!services_.fileIcons) {
        platform::Logger(services_.log, "PinnedFolderCoverStore")
            .notice("no file pictures: pinned folders show plain chips");
        return nullptr;
    }
    auto& folders = store_;
    icons_ = std::make_shared<FolderIconResolver>(*services_.fileIcons);
    coverStore_ = std::make_unique<PinnedFolderCoverStore>(
        PinnedFolderCoverStore::Services{.directoryEvents = services_.directoryEvents,
                                         .scheduler = services_.scheduler,
                                         .queues = services_.queues,
                                         .icons = icons_,
                                         .log = services_.log,
                                         .appIcons = services_.appIcons},
        [&folders](const std::string& path) { return folders.sortOrder(path); },
        [&folders](const std::string& path) { return folders.isUnopenedSeed(path); });
    auto* covers = coverStore_.get();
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

void PinnedFolderAssembly::paintChip(QPainter& painter, const QRectF& slot, std::string_view entryID,
                                     double scale, ColorScheme scheme, const FolderPopupPresence* presence) {
    const auto path = folderPath(entryID);
    auto* covers = coverStore();
    if (!path || !covers)
        return;
    const auto& folders = store_;
    PinnedFolderChip folder;
    folder.path = *path;
    if (const auto* cover = covers->cover(*path))
        folder.cover = *cover;
    folder.folderIcon = covers->folderIcon(*path, scheme == ColorScheme::dark);
    folder.sortOrder = folders.sortOrder(*path);
    folder.displayMode = folders.displayMode(*path);
    folder.viewMode = folders.viewMode(*path);
    folder.scale = scale;
    folder.hoverStyle = services_.settings.hoverStyle();
    folder.colorScheme = scheme;
    if (presence)
        folder.openStyle = presence->openStyle(*path);
    folder.paint(painter, slot);
}

void PinnedFolderAssembly::addFolderFromUser() {
    // The question starts at home, never in whatever folder the taskbar was started from.
    const std::string& home = services_.home;
    std::optional<std::string> folder;
    if (services_.chooseFolder) {
        folder = services_.chooseFolder(home);
    } else if (const QString chosen = QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Add Folder"),
                                                                        QString::fromStdString(home));
               !chosen.isEmpty()) {
        folder = chosen.toStdString();
    }
    if (folder && !folder->empty())
        store_.append(*folder);
}

std::optional<MenuModel> PinnedFolderAssembly::chipMenu(std::string_view entryID,
                                                        std::function<void()> preview) {
    const auto path = folderPath(entryID);
    if (!path)
        return std::nullopt;
    auto& folders = store_;
    PinnedFolderChip folder;
    folder.path = *path;
    folder.sortOrder = folders.sortOrder(*path);
    folder.displayMode = folders.displayMode(*path);
    folder.viewMode = folders.viewMode(*path);
    PinnedFolderChip::Actions actions{
        .onPreview = std::move(preview),
        .onOpenInFinder = {},
        .onAddFolder = [this] { addFolderFromUser(); },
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

void PinnedFolderAssembly::makeQueues() {
    if (reloadQueue_)
        return;
    reloadQueue_ =
        services_.queues.make(std::string(FolderPopupModel::kReloadQueueLabel), platform::QueueKind::serial,
                              platform::QualityOfService::userInitiated);
    iconQueue_ = services_.queues.make("com.ostrel.wrenfold.v2.folder-icons", platform::QueueKind::concurrent,
                                       platform::QualityOfService::userInitiated);
}

const std::shared_ptr<platform::DispatchQueue>& PinnedFolderAssembly::iconQueue() {
    makeQueues();
    return iconQueue_;
}

std::optional<std::vector<FolderContentsLoader::Entry>>
PinnedFolderAssembly::listBriefly(const std::filesystem::path& folder, FolderSortOrder order) {
    if (!services_.completions)
        return std::nullopt;
    makeQueues();
    return FolderContentsLoader::loadWithTimeout(folder, order, kFolderListingWait, *iconQueue_,
                                                 *services_.completions);
}

StackFolderOpening PinnedFolderAssembly::open(const std::string& path) {
    auto& folders = store_;
    StackFolderOpening opening{
        .listing = std::nullopt, .sortOrder = folders.sortOrder(path), .viewMode = folders.viewMode(path)};
    auto* covers = coverStore();
    if (!covers)
        return opening;
    // The first opening of a seeded folder makes it an ordinary one: watched, listed and given a cover.
    if (folders.isUnopenedSeed(path)) {
        auto seeds = folders.unopenedSeedPaths();
        seeds.erase(path);
        folders.setUnopenedSeedPaths(std::move(seeds));
        covers->sync(folders.folderPaths());
    }
    makeQueues();
    // The cover's listing, else a listing the main thread waits for briefly; the first page's icons are
    // fetched before the pop-up is drawn, so its first frame shows them.
    opening.listing = covers->cachedEntries(path, opening.sortOrder);
    if (!opening.listing)
        opening.listing = listBriefly(path, opening.sortOrder);
    if (opening.listing && services_.completions) {
        std::vector<std::string> firstPage;
        for (std::size_t i = 0; i < std::min(kPreloadedIcons, opening.listing->size()); ++i)
            firstPage.push_back((*opening.listing)[i].url.string());
        icons_->preloadIcons(firstPage, kIconPreloadWait, *iconQueue_, *services_.completions);
    }
    return opening;
}

std::unique_ptr<FolderGridPopupView> PinnedFolderAssembly::makeGridView(const std::string& path,
                                                                        GridRequest request) {
    auto* opener = services_.fileOpener;
    if (!coverStore() || !opener)
        return nullptr;
    auto& folders = store_;
    // A grid given its entries may come before any folder was opened.
    makeQueues();
    auto opening = request.opening ? std::move(*request.opening) : open(path);
    const auto order = opening.sortOrder;
    return std::make_unique<FolderGridPopupView>(
        FolderGridPopupView::Services{.model = {.directoryEvents = services_.directoryEvents,
                                                .scheduler = services_.scheduler,
                                                .reloadQueue = reloadQueue_},
                                      .icons = icons_,
                                      .iconQueue = iconQueue_,
                                      .menu = services_.fileItemMenu(*opener),
                                      .clock = &services_.clock},
        path, order, std::move(opening.listing), std::move(request.shape),
        FolderGridPopupView::Callbacks{
            .onFileOpened = std::move(request.closePopup),
            .onOpenFailed = std::move(request.openFailed),
            .onPinFolder =
                [&folders](const std::filesystem::path& folder) { folders.append(folder.string()); },
            .isFolderPinned =
                [&folders](const std::filesystem::path& folder) {
                    return folders.isPinned(folder.string());
                }},
        request.scheme);
}

void PinnedFolderAssembly::dropInto(const std::string& folder,
                                    const std::vector<std::filesystem::path>& items) {
    if (!dropper_) {
        dropper_ =
            std::make_unique<FolderDropper>(services_.queues, services_.scheduler, services_.fileSystem,
                                            [log = platform::Logger(services_.log, "FolderDrop")] {
                                                log.info("[drop] some items were not placed");
                                                QApplication::beep();
                                            });
    }
    dropper_->drop(items, folder);
}

} // namespace wrenfold
