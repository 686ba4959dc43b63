#include "folders/PinnedFolderCoverStore.h"

#include "folders/DirectoryWatcher.h"
#include "folders/FolderIconResolver.h"
#include "platform/DispatchQueue.h"

#include <cerrno>
#include <set>

namespace wrenfold {

namespace {

constexpr std::string_view kQueueLabel = "com.ostrel.wrenfold.v2.folder-covers";
constexpr std::size_t kLayerCount = 3;

} // namespace

// What a build found off the main thread: the sorted listing and the layers of its first items.
struct PinnedFolderCoverStore::Build {
    FolderSortOrder order = FolderSortOrder::dateAdded;
    std::vector<FolderContentsLoader::Entry> entries;
    FolderCover cover;
    AppIconFreshnessChecker::StampsByPath stamps;
};

PinnedFolderCoverStore::PinnedFolderCoverStore(Services services,
                                               std::function<FolderSortOrder(const std::string&)> sortOrder,
                                               std::function<bool(const std::string&)> isUnopenedSeed,
                                               QObject* parent)
    : QObject(parent), services_(std::move(services)), sortOrder_(std::move(sortOrder)),
      isUnopenedSeed_(std::move(isUnopenedSeed)),
      queue_(services_.queues.make(std::string(kQueueLabel), platform::QueueKind::concurrent,
                                   platform::QualityOfService::utility)),
      logger_(services_.log, "PinnedFolderCoverStore") {
    if (services_.appIcons)
        iconChecker_ = std::make_unique<AppIconFreshnessChecker>(
            *services_.appIcons, services_.scheduler, services_.queues,
            [this] {
                std::vector<AppIconFreshnessChecker::Entry> entries;
                for (const auto& [folder, stamps] : layerStamps_)
                    for (const auto& [package, stamp] : stamps)
                        entries.push_back({folder, package, stamp});
                return entries;
            },
            [this](std::vector<AppIconFreshnessChecker::Entry> entries) { iconsChecked(entries); });
}

PinnedFolderCoverStore::~PinnedFolderCoverStore() {
    lifetime_.end();
}

const FolderCover* PinnedFolderCoverStore::cover(const std::string& path) const {
    const auto found = covers_.find(path);
    return found == covers_.end() ? nullptr : &found->second;
}

void PinnedFolderCoverStore::sync(const std::vector<std::string>& paths) {
    const std::set<std::string> wanted(paths.begin(), paths.end());
    // Unpinned folders are no longer watched (destroying a watcher cancels it) and their builds are dropped.
    const auto unwanted = [&](const auto& item) { return !wanted.contains(item.first); };
    std::erase_if(folderIcons_, unwanted);
    std::erase_if(watchers_, unwanted);
    std::erase_if(covers_, unwanted);
    std::erase_if(cache_, unwanted);
    std::erase_if(generations_, unwanted);
    std::erase_if(layerStamps_, unwanted);

    for (const auto& path : paths) {
        if (isUnopenedSeed_(path)) {
            layerStamps_.erase(path);
            publish(path, FolderCover{});
            continue;
        }
        auto& watcher = watchers_[path];
        if (!watcher && services_.directoryEvents) {
            watcher = DirectoryWatcher::make(*services_.directoryEvents, services_.scheduler, path,
                                             DirectoryWatcher::kDebounce,
                                             lifetime_.token().guard([this, path] { refresh(path); }));
        }
        if (!watcher)
            watchers_.erase(path); // the next sync tries again
        startBuild(path);
    }
}

void PinnedFolderCoverStore::refresh(const std::string& path) {
    startBuild(path);
}

void PinnedFolderCoverStore::checkIconFreshness() {
    if (iconChecker_)
        iconChecker_->check();
}

void PinnedFolderCoverStore::iconsChecked(const std::vector<AppIconFreshnessChecker::Entry>& entries) {
    for (const auto& folder : AppIconFreshnessChecker::changedKeys(layerStamps_, entries)) {
        auto& stamps = layerStamps_[folder];
        for (const auto& entry : entries) {
            const auto stored = stamps.find(entry.path.string());
            if (entry.key != folder || stored == stamps.end() || stored->second == entry.stamp)
                continue;
            stored->second = entry.stamp;
            // Pop-ups draw the new icon too.
            services_.icons->evictIcon(stored->first);
        }
        logger_.debug("封面图标变了：{}", {platform::pub(folder)});
        refresh(folder);
    }
}

void PinnedFolderCoverStore::startBuild(const std::string& path) {
    const auto generation = ++lastGeneration_;
    generations_[path] = generation;
    const FolderSortOrder order = sortOrder_(path);
    platform::asyncThenMain(
        *queue_, services_.scheduler, lifetime_.token(),
        [path, order, icons = services_.icons, thumbnails = thumbnails_, appIcons = services_.appIcons] {
            Build build;
            build.order = order;
            auto listed = FolderContentsLoader::listEntries(path);
            if (listed) {
                build.entries = FolderContentsLoader::sorted(std::move(*listed), order);
            } else {
                const int error = listed.error().value();
                build.cover.isMissing = error == ENOENT || error == ENOTDIR;
            }
            for (std::size_t i = 0; i < std::min(kLayerCount, build.entries.size()); ++i) {
                const auto& entry = build.entries[i];
                const std::string itemPath = entry.url.string();
                if (!entry.isDirectory) {
                    const FolderIconResolver::ThumbnailID id{
                        .path = itemPath, .stamp = entry.dateModified, .scale = 2, .side = kLayerSide};
                    auto thumbnail = thumbnails->find(id.cacheKey());
                    if (!thumbnail) {
                        thumbnail = icons->loadThumbnail(id);
                        if (thumbnail)
                            thumbnails->insert(id.cacheKey(), *thumbnail);
                    }
                    if (thumbnail) {
                        build.cover.layers.push_back({*thumbnail, true});
                        continue;
                    }
                }
                build.cover.layers.push_back({icons->icon(itemPath, kLayerSide), false});
                // An application's icon changes when it is replaced or updated: remember how it looked.
                if (entry.isPackage && appIcons)
                    build.stamps[itemPath] = AppIconStamp::read(*appIcons, entry.url);
            }
            return build;
        },
        [this, path, generation](Build build) { apply(path, generation, std::move(build)); });
}

void PinnedFolderCoverStore::apply(const std::string& path, std::int64_t generation, Build build) {
    const auto found = generations_.find(path);
    if (found == generations_.end() || found->second != generation)
        return; // a newer build is under way, or the folder was unpinned
    if (build.cover.isMissing && !(covers_.contains(path) && covers_[path].isMissing))
        logger_.notice("pinned folder {} is missing", {platform::priv(path)});
    cache_[path] = CacheEntry{build.order, std::move(build.entries)};
    if (build.stamps.empty())
        layerStamps_.erase(path);
    else
        layerStamps_[path] = std::move(build.stamps);
    publish(path, std::move(build.cover));
}

void PinnedFolderCoverStore::publish(const std::string& path, FolderCover cover) {
    auto [found, inserted] = covers_.try_emplace(path);
    if (!inserted && found->second == cover)
        return;
    found->second = std::move(cover);
    Q_EMIT coverChanged(path);
}

std::optional<std::vector<FolderContentsLoader::Entry>>
PinnedFolderCoverStore::cachedEntries(const std::string& path, FolderSortOrder order) const {
    const auto found = cache_.find(path);
    if (found == cache_.end() || found->second.order != order)
        return std::nullopt;
    return found->second.entries;
}

QImage PinnedFolderCoverStore::folderIcon(const std::string& path, bool dark) {
    QImage fresh = services_.icons->icon(path, kLayerSide);
    auto& held = folderIcons_[path];
    // Hand out the held image while the new drawing matches it, so views comparing images see no change.
    if (held.image.isNull() || held.dark != dark || held.image != fresh)
        held = HeldIcon{dark, std::move(fresh)};
    return held.image;
}

} // namespace wrenfold
