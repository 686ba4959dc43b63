#include "folders/FolderOptionsMenu.h"

#include "chips/ClosureMenuItem.h"

namespace wrenfold {
namespace {

std::string menuTitle(FolderDisplayMode mode) {
    return mode == FolderDisplayMode::folder ? "Folder" : "Stack";
}

std::string menuTitle(FolderViewMode mode) {
    switch (mode) {
    case FolderViewMode::fan:
        return "Fan";
    case FolderViewMode::grid:
        return "Grid";
    case FolderViewMode::list:
        return "List";
    case FolderViewMode::automatic:
        return "Automatic";
    }
    return "Automatic";
}

} // namespace

void FolderOptionsMenu::appendTo(MenuModel& menu) const {
    menu.add(ClosureMenuItem::heading("Sort by"));
    for (const auto order : kFolderSortOrders) {
        menu.add(ClosureMenuItem::action(std::string(title(order)),
                                         [set = onSetSortOrder, order] { set(order); }))
            .isOn = order == sortOrder;
    }
    menu.addSeparator();
    menu.add(ClosureMenuItem::heading("Display as"));
    for (const auto mode : kFolderDisplayModes) {
        menu.add(ClosureMenuItem::action(menuTitle(mode), [set = onSetDisplayMode, mode] { set(mode); }))
            .isOn = mode == displayMode;
    }
    menu.addSeparator();
    menu.add(ClosureMenuItem::heading("View content as"));
    for (const auto mode : kFolderViewModes) {
        menu.add(ClosureMenuItem::action(menuTitle(mode), [set = onSetViewMode, mode] { set(mode); })).isOn =
            mode == viewMode;
    }
}

MenuModel FolderOptionsMenu::make() const {
    MenuModel menu;
    appendTo(menu);
    return menu;
}

} // namespace wrenfold
