#include "folders/PinnedFolderStore.h"

#include "chips/StandardizedPath.h"
#include "model/StripOrdering.h"
#include "platform/UserDefaults.h"
#include "stores/StoredStringList.h"

#include <algorithm>

namespace wrenfold {

PinnedFolderStore::PinnedFolderStore(platform::UserDefaults& defaults, platform::SystemLog& log,
                                     std::string home, QObject* parent)
    : QObject(parent), defaults_(defaults), logger_(log, "pinned-folders"), home_(std::move(home)) {
    folderPaths_ = readPathList(kPathsKey);
    sortOrders_ = readModeMap(kSortOrdersKey);
    displayModes_ = readModeMap(kDisplayModesKey);
    viewModes_ = readModeMap(kViewModesKey);
    const auto seeds = readPathList(kUnopenedSeedsKey);
    unopenedSeedPaths_ = {seeds.begin(), seeds.end()};
}

std::vector<std::string> PinnedFolderStore::readPathList(std::string_view key) const {
    return storedLocalPaths(storedStringList(defaults_, key).value_or(std::vector<std::string>{}), home_,
                            logger_, key);
}

PinnedFolderStore::ModeMap PinnedFolderStore::readModeMap(std::string_view key) const {
    ModeMap map;
    const auto stored = defaults_.dictionaryForKey(key);
    if (!stored)
        return map;
    // A damaged entry costs only itself, not the user's other folders' settings.
    for (const auto& [path, value] : *stored) {
        if (const auto* raw = value.getIf<std::string>())
            map.emplace(path, *raw);
        else
            logger_.error("dropping a non-text entry of {} for {}",
                          {platform::pub(std::string(key)), platform::priv(path)});
    }
    return map;
}

std::optional<std::string> PinnedFolderStore::localPath(std::string_view path) const {
    auto local = standardizedLocalPath(path, home_);
    if (!local && !path.empty())
        logger_.error("refusing folder {}: not a local path", {platform::priv(std::string(path))});
    return local;
}

bool PinnedFolderStore::isUnopenedSeed(std::string_view path) const {
    return unopenedSeedPaths_.contains(standardizedPath(path, home_));
}

bool PinnedFolderStore::isPinned(std::string_view path) const {
    return std::ranges::find(folderPaths_, standardizedPath(path, home_)) != folderPaths_.end();
}

void PinnedFolderStore::insert(std::string_view path, std::int64_t index) {
    const auto standardized = localPath(path);
    if (!standardized)
        return;
    auto next = folderPaths_;
    auto clamp = [&next](std::int64_t i) {
        return std::clamp<std::int64_t>(i, 0, static_cast<std::int64_t>(next.size()));
    };
    index = clamp(index);
    if (const auto found = std::ranges::find(next, *standardized); found != next.end()) {
        if (found - next.begin() < index)
            --index;
        next.erase(found);
        index = clamp(index);
    }
    next.insert(next.begin() + index, *standardized);
    if (next != folderPaths_) {
        publishPaths(std::move(next));
        savePaths();
    }
}

void PinnedFolderStore::append(std::string_view path) {
    const auto standardized = localPath(path);
    if (!standardized || isPinned(*standardized))
        return;
    auto next = folderPaths_;
    next.push_back(*standardized);
    publishPaths(std::move(next));
    savePaths();
}

void PinnedFolderStore::remove(std::string_view path) {
    const auto standardized = standardizedPath(path, home_);
    auto next = folderPaths_;
    std::erase(next, standardized);
    publishPaths(std::move(next));
    if (unopenedSeedPaths_.contains(standardized)) {
        auto seeds = unopenedSeedPaths_;
        seeds.erase(standardized);
        setUnopenedSeedPaths(std::move(seeds));
    }
    const std::pair<ModeMap*, std::string_view> maps[] = {
        {&sortOrders_, kSortOrdersKey}, {&displayModes_, kDisplayModesKey}, {&viewModes_, kViewModesKey}};
    for (const auto& [map, key] : maps) {
        if (map->erase(standardized) > 0)
            saveModeMap(key, *map);
    }
    savePaths();
}

void PinnedFolderStore::move(std::string_view path, std::string_view target, bool after) {
    auto next = StripOrdering::moveChip(folderPaths_, standardizedPath(path, home_),
                                        standardizedPath(target, home_), after);
    if (next != folderPaths_) {
        publishPaths(std::move(next));
        savePaths();
    }
}

FolderSortOrder PinnedFolderStore::sortOrder(std::string_view path) const {
    const auto found = sortOrders_.find(standardizedPath(path, home_));
    if (found == sortOrders_.end())
        return FolderSortOrder::dateAdded;
    return folderSortOrder(found->second).value_or(FolderSortOrder::dateAdded);
}

FolderDisplayMode PinnedFolderStore::displayMode(std::string_view path) const {
    const auto found = displayModes_.find(standardizedPath(path, home_));
    return found != displayModes_.end() && found->second == rawValue(FolderDisplayMode::folder)
               ? FolderDisplayMode::folder
               : FolderDisplayMode::stack;
}

FolderViewMode PinnedFolderStore::viewMode(std::string_view path) const {
    const auto found = viewModes_.find(standardizedPath(path, home_));
    if (found == viewModes_.end())
        return FolderViewMode::automatic;
    return folderViewMode(found->second).value_or(FolderViewMode::automatic);
}

void PinnedFolderStore::setSortOrder(FolderSortOrder order, std::string_view path) {
    setMode(sortOrders_, kSortOrdersKey, rawValue(order), path);
}

void PinnedFolderStore::setDisplayMode(FolderDisplayMode mode, std::string_view path) {
    setMode(displayModes_, kDisplayModesKey, rawValue(mode), path);
}

void PinnedFolderStore::setViewMode(FolderViewMode mode, std::string_view path) {
    setMode(viewModes_, kViewModesKey, rawValue(mode), path);
}

void PinnedFolderStore::setMode(ModeMap& map, std::string_view key, std::string_view raw,
                                std::string_view path) {
    const auto standardized = standardizedPath(path, home_);
    const auto found = map.find(standardized);
    if (found != map.end() && found->second == raw)
        return;
    map[standardized] = std::string(raw);
    saveModeMap(key, map);
}

void PinnedFolderStore::seedDefaultFolder(InstallLineage lineage, const std::optional<std::string>& folder) {
    if (lineage == InstallLineage::priorUse || hasStoredObject(defaults_, kPathsKey) || !folder)
        return;
    const auto standardized = localPath(*folder);
    if (!standardized)
        return;
    setUnopenedSeedPaths({*standardized});
    append(*standardized);
}

void PinnedFolderStore::setUnopenedSeedPaths(std::set<std::string> paths) {
    unopenedSeedPaths_ = std::move(paths);
    storeStringList(defaults_, kUnopenedSeedsKey, {unopenedSeedPaths_.begin(), unopenedSeedPaths_.end()});
}

void PinnedFolderStore::publishPaths(std::vector<std::string> paths) {
    if (paths == folderPaths_)
        return;
    folderPaths_ = std::move(paths);
    Q_EMIT folderPathsChanged();
}

void PinnedFolderStore::savePaths() {
    storeStringList(defaults_, kPathsKey, folderPaths_);
}

void PinnedFolderStore::saveModeMap(std::string_view key, const ModeMap& map) {
    platform::PropertyDictionary values;
    for (const auto& [path, raw] : map)
        values.emplace(path, raw);
    defaults_.set(key, std::move(values));
    if (&map == &sortOrders_)
        Q_EMIT sortOrdersChanged();
    else if (&map == &displayModes_)
        Q_EMIT displayModesChanged();
    else
        Q_EMIT viewModesChanged();
}

} // namespace wrenfold
