#pragma once

#include "appearance/icons/AppIconFreshnessChecker.h"
#include "folders/BoundedCache.h"
#include "folders/FolderContentsLoader.h"
#include "folders/FolderCover.h"
#include "folders/FolderModes.h"
#include "platform/Lifetime.h"
#include "platform/SystemLog.h"

#include <QImage>
#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class DirectoryEvents;
class DispatchQueue;
class DispatchQueues;
class Scheduler;
} // namespace platform
class DirectoryWatcher;
class FolderIconResolver;

// The covers of the pinned folders: for each, up to three layers made from its first items in its sort order,
// rebuilt off the main thread whenever the folder changes (it is watched), the pinned list or the sort orders
// change. It keeps each folder's last full sorted listing for pop-ups, and hands out each folder's own icon
// as a stable image. An unopened seed gets an empty cover and is neither watched nor read. Only the newest
// build of a folder is applied (per-folder generations). Main thread only.
class PinnedFolderCoverStore final : public QObject {
    Q_OBJECT

public:
    // Cover thumbnails kept at most; older ones are made again when needed.
    static constexpr std::size_t kThumbnailLimit = 256;
    // The side of a layer's picture, in points, drawn at scale 2.
    static constexpr double kLayerSide = 64;

    struct Services {
        // None: folders are not watched and covers change only with the next sync.
        platform::DirectoryEvents* directoryEvents = nullptr;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        // Shared with builds still running on their queue.
        std::shared_ptr<FolderIconResolver> icons;
        platform::SystemLog& log;
        // Reads the stamps of applications shown in covers; none: covers keep the icons they were built with
        // until their folder changes.
        const platform::AppIcons* appIcons = nullptr;
    };

    PinnedFolderCoverStore(Services services, std::function<FolderSortOrder(const std::string&)> sortOrder,
                           std::function<bool(const std::string&)> isUnopenedSeed, QObject* parent = nullptr);
    ~PinnedFolderCoverStore() override;

    const std::map<std::string, FolderCover>& covers() const { return covers_; }
    const FolderCover* cover(const std::string& path) const;
    // Rebuilds the cover of every listed folder that is not an unopened seed, and forgets unlisted ones.
    void sync(const std::vector<std::string>& paths);
    // Rebuilds one folder's cover.
    void refresh(const std::string& path);
    // The folder's complete listing from its last build, when it was sorted in `order`.
    std::optional<std::vector<FolderContentsLoader::Entry>> cachedEntries(const std::string& path,
                                                                          FolderSortOrder order) const;
    // Applications shown in covers are stamped again (off the main thread); a folder showing one that was
    // replaced or updated gets its cover made again with the new icon. Called when an application comes
    // forward.
    void checkIconFreshness();
    // The folder's own icon; the same image (same cache key) on every call while it looks the same.
    QImage folderIcon(const std::string& path, bool dark);

Q_SIGNALS:
    void coverChanged(const std::string& path);

private:
    struct Build;
    struct CacheEntry {
        FolderSortOrder order;
        std::vector<FolderContentsLoader::Entry> entries;
    };
    struct HeldIcon {
        bool dark = false;
        QImage image;
    };
    void startBuild(const std::string& path);
    void apply(const std::string& path, std::int64_t generation, Build build);
    void publish(const std::string& path, FolderCover cover);
    void iconsChecked(const std::vector<AppIconFreshnessChecker::Entry>& entries);

    Services services_;
    std::function<FolderSortOrder(const std::string&)> sortOrder_;
    std::function<bool(const std::string&)> isUnopenedSeed_;
    std::shared_ptr<platform::DispatchQueue> queue_;
    // Shared with the builds, which may outlive this store on their queue.
    std::shared_ptr<BoundedCache<std::string, QImage>> thumbnails_ =
        std::make_shared<BoundedCache<std::string, QImage>>(kThumbnailLimit);
    platform::Logger logger_;
    std::map<std::string, FolderCover> covers_;
    std::map<std::string, CacheEntry> cache_;
    std::map<std::string, std::unique_ptr<DirectoryWatcher>> watchers_;
    std::map<std::string, std::int64_t> generations_;
    std::int64_t lastGeneration_ = 0;
    std::map<std::string, HeldIcon> folderIcons_;
    // The stamps of the applications among each folder's cover items.
    std::map<std::string, AppIconFreshnessChecker::StampsByPath> layerStamps_;
    std::unique_ptr<AppIconFreshnessChecker> iconChecker_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
