#include "folders/FolderOptionsMenu.h"

#include "chips/ClosureMenuItem.h"

#include <cctype>

namespace wrenfold {
namespace {

// The display and view modes' menu titles are their raw values capitalised ("fan" is "Fan").
template <class Mode> std::string menuTitle(Mode mode) {
    std::string title(rawValue(mode));
    title.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(title.front())));
    return title;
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
