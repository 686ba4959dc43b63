#include "app/AppDelegate.h"

#include "appearance/VuzeThemeTokens.h"
#include "chips/ClosureMenuItem.h"
#include "folders/FolderIconResolver.h"
#include "folders/PinnedFolderChip.h"
#include "folders/PinnedFolderCoverStore.h"
#include "folders/PinnedFolderStore.h"
#include "platform/FileOpener.h"
#include "platform/SystemLog.h"
#include "stores/AppSettingsStore.h"
#include "strip/StripChip.h"

namespace wrenfold {

namespace {

// A pinned folder's chip is the strip entry "folder-" followed by the folder's path.
constexpr std::string_view kFolderEntryPrefix = "folder-";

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
                                         .log = services_.log},
        [&folders](const std::string& path) { return folders.sortOrder(path); },
        [&folders](const std::string& path) { return folders.isUnopenedSeed(path); });
    auto* covers = pinnedFolderCoverStore_.get();
    const auto sync = [covers, &folders] { covers->sync(folders.folderPaths()); };
    QObject::connect(&folders, &PinnedFolderStore::folderPathsChanged, covers, sync);
    QObject::connect(&folders, &PinnedFolderStore::sortOrdersChanged, covers, sync);
    sync();
    return covers;
}

void AppDelegate::paintFolderChip(QPainter& painter, const QRectF& slot, const StripChip& chip, double scale,
                                  ColorScheme scheme) {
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

} // namespace wrenfold
