#include "folders/FolderModes.h"

#include <algorithm>

namespace wrenfold {

namespace {

template <class Enum, std::size_t N>
std::optional<Enum> parse(const std::array<Enum, N>& cases, std::string_view raw) {
    const auto found = std::ranges::find_if(cases, [raw](Enum value) { return rawValue(value) == raw; });
    if (found == cases.end())
        return std::nullopt;
    return *found;
}

} // namespace

std::string_view rawValue(FolderSortOrder order) {
    switch (order) {
    case FolderSortOrder::name:
        return "name";
    case FolderSortOrder::dateAdded:
        return "dateAdded";
    case FolderSortOrder::dateModified:
        return "dateModified";
    case FolderSortOrder::dateCreated:
        return "dateCreated";
    case FolderSortOrder::kind:
        return "kind";
    }
    return "dateAdded";
}

std::string_view rawValue(FolderDisplayMode mode) {
    return mode == FolderDisplayMode::folder ? "folder" : "stack";
}

std::string_view rawValue(FolderViewMode mode) {
    switch (mode) {
    case FolderViewMode::fan:
        return "fan";
    case FolderViewMode::grid:
        return "grid";
    case FolderViewMode::list:
        return "list";
    case FolderViewMode::automatic:
        return "automatic";
    }
    return "automatic";
}

std::optional<FolderSortOrder> folderSortOrder(std::string_view raw) {
    return parse(kFolderSortOrders, raw);
}
std::optional<FolderDisplayMode> folderDisplayMode(std::string_view raw) {
    return parse(kFolderDisplayModes, raw);
}
std::optional<FolderViewMode> folderViewMode(std::string_view raw) {
    return parse(kFolderViewModes, raw);
}

std::string_view title(FolderSortOrder order) {
    switch (order) {
    case FolderSortOrder::name:
        return "Name";
    case FolderSortOrder::dateAdded:
        return "Date Added";
    case FolderSortOrder::dateModified:
        return "Date Modified";
    case FolderSortOrder::dateCreated:
        return "Date Created";
    case FolderSortOrder::kind:
        return "Kind";
    }
    return "Date Added";
}

} // namespace wrenfold
