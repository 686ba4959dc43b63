#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace wrenfold {

// How a pinned folder's items are ordered; raw values equal the case names.
enum class FolderSortOrder { name, dateAdded, dateModified, dateCreated, kind };
// Whether a folder's chip shows the folder's icon or a stacked cover of its first items.
enum class FolderDisplayMode { folder, stack };
// How a folder's pop-up shows its items; automatic chooses from the room above the strip.
enum class FolderViewMode { fan, grid, list, automatic };

inline constexpr std::array kFolderSortOrders{FolderSortOrder::name, FolderSortOrder::dateAdded,
                                              FolderSortOrder::dateModified, FolderSortOrder::dateCreated,
                                              FolderSortOrder::kind};
inline constexpr std::array kFolderDisplayModes{FolderDisplayMode::folder, FolderDisplayMode::stack};
inline constexpr std::array kFolderViewModes{FolderViewMode::fan, FolderViewMode::grid, FolderViewMode::list,
                                             FolderViewMode::automatic};

std::string_view rawValue(FolderSortOrder order);
std::string_view rawValue(FolderDisplayMode mode);
std::string_view rawValue(FolderViewMode mode);

// The case with exactly that raw value; none for anything else (letter case counts).
std::optional<FolderSortOrder> folderSortOrder(std::string_view raw);
std::optional<FolderDisplayMode> folderDisplayMode(std::string_view raw);
std::optional<FolderViewMode> folderViewMode(std::string_view raw);

// The menu title of a sort order ("Name", "Date Added" …).
std::string_view title(FolderSortOrder order);

} // namespace wrenfold
