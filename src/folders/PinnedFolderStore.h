#pragma once

#include "folders/FolderModes.h"
#include "platform/SystemLog.h"
#include "stores/InstallLineage.h"

#include <QObject>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

namespace platform {
class UserDefaults;
}

// The folders pinned to the strip, in strip order, with each folder's sort order, display mode and view mode
// and the set of unopened seeds (folders pinned on a fresh install whose pop-up was never opened). Every
// path it takes is standardized first and must be a local absolute path; anything else is refused and
// logged, also when read back from the defaults. It never looks at the file system: a vanished folder stays
// pinned until removed. Every change is written to the defaults at once. Main thread only.
class PinnedFolderStore final : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view kPathsKey = "pinnedFolderPaths";
    static constexpr std::string_view kSortOrdersKey = "pinnedFolderSortOrders";
    static constexpr std::string_view kDisplayModesKey = "pinnedFolderDisplayModes";
    static constexpr std::string_view kViewModesKey = "pinnedFolderViewModes";
    static constexpr std::string_view kUnopenedSeedsKey = "pinnedFolderUnopenedSeeds";

    using ModeMap = std::map<std::string, std::string, std::less<>>;

    // `home` expands a leading "~" of the paths it is given.
    PinnedFolderStore(platform::UserDefaults& defaults, platform::SystemLog& log, std::string home,
                      QObject* parent = nullptr);

    const std::vector<std::string>& folderPaths() const { return folderPaths_; }
    const ModeMap& sortOrders() const { return sortOrders_; }
    const ModeMap& displayModes() const { return displayModes_; }
    const ModeMap& viewModes() const { return viewModes_; }
    const std::set<std::string>& unopenedSeedPaths() const { return unopenedSeedPaths_; }
    bool isUnopenedSeed(std::string_view path) const;
    bool isPinned(std::string_view path) const;

    // Places the folder at `index` (clamped), moving it when already pinned; the index names a gap in the
    // list as it was before the move.
    void insert(std::string_view path, std::int64_t index);
    // Adds the folder at the end unless it is pinned already.
    void append(std::string_view path);
    // Unpins every copy of the folder and forgets its modes and its seed mark.
    void remove(std::string_view path);
    // Moves the folder just before (or after) `target`; nothing when they are equal or either is not pinned.
    void move(std::string_view path, std::string_view target, bool after);

    FolderSortOrder sortOrder(std::string_view path) const;
    FolderDisplayMode displayMode(std::string_view path) const;
    FolderViewMode viewMode(std::string_view path) const;
    // Store the value explicitly (also the default) when it differs from the stored one.
    void setSortOrder(FolderSortOrder order, std::string_view path);
    void setDisplayMode(FolderDisplayMode mode, std::string_view path);
    void setViewMode(FolderViewMode mode, std::string_view path);

    // On a pristine install that never stored a folder list, pins `folder` as the only unopened seed.
    void seedDefaultFolder(InstallLineage lineage, const std::optional<std::string>& folder);
    // Replaces the seed set and saves it. Not published: whoever changes it tells the cover store.
    void setUnopenedSeedPaths(std::set<std::string> paths);

Q_SIGNALS:
    void folderPathsChanged();
    void sortOrdersChanged();
    void displayModesChanged();
    void viewModesChanged();

private:
    // The standardized path when it is a local absolute path; else none, logged.
    std::optional<std::string> localPath(std::string_view path) const;
    ModeMap readModeMap(std::string_view key) const;
    std::vector<std::string> readPathList(std::string_view key) const;
    void setMode(ModeMap& map, std::string_view key, std::string_view raw, std::string_view path);
    void publishPaths(std::vector<std::string> paths);
    void savePaths();
    // Writes the whole map under its key and tells its observers.
    void saveModeMap(std::string_view key, const ModeMap& map);

    platform::UserDefaults& defaults_;
    platform::Logger logger_;
    std::string home_;
    std::vector<std::string> folderPaths_;
    ModeMap sortOrders_;
    ModeMap displayModes_;
    ModeMap viewModes_;
    std::set<std::string> unopenedSeedPaths_;
};

} // namespace wrenfold
