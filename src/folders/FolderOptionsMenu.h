#pragma once

#include "folders/FolderModes.h"

#include <functional>

namespace wrenfold {

struct MenuModel;

// A pinned folder's sort order, display mode and view mode as three checked groups ("Sort by", "Display as",
// "View content as"); choosing an item calls its group's callback, even with the value already checked.
// Built anew from the current values each time, so it never changes its own check marks.
struct FolderOptionsMenu {
    FolderSortOrder sortOrder = FolderSortOrder::dateAdded;
    FolderDisplayMode displayMode = FolderDisplayMode::stack;
    FolderViewMode viewMode = FolderViewMode::automatic;
    std::function<void(FolderSortOrder)> onSetSortOrder;
    std::function<void(FolderDisplayMode)> onSetDisplayMode;
    std::function<void(FolderViewMode)> onSetViewMode;

    // Appends the three groups, separated, with no separator after the last.
    void appendTo(MenuModel& menu) const;
    MenuModel make() const;
};

} // namespace wrenfold
