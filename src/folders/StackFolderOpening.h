#pragma once

#include "folders/FolderContentsLoader.h"
#include "folders/FolderModes.h"

#include <optional>
#include <vector>

namespace wrenfold {

// How a pinned folder opens: its listing (none when it was not ready in time) and its modes.
struct StackFolderOpening {
    std::optional<std::vector<FolderContentsLoader::Entry>> listing;
    FolderSortOrder sortOrder = FolderSortOrder::dateAdded;
    FolderViewMode viewMode = FolderViewMode::automatic;
};

} // namespace wrenfold
