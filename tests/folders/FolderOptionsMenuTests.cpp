#include "folders/FolderOptionsMenu.h"

#include "chips/ClosureMenuItem.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

TEST(FolderOptionsMenuTest, ThreeCheckedGroupsWhoseItemsAlwaysCallBack) {
    std::vector<std::string> calls;
    const MenuModel menu = FolderOptionsMenu{
        .sortOrder = FolderSortOrder::kind,
        .displayMode = FolderDisplayMode::folder,
        .viewMode = FolderViewMode::list,
        .onSetSortOrder = [&](FolderSortOrder o) { calls.emplace_back(rawValue(o)); },
        .onSetDisplayMode = [&](FolderDisplayMode m) { calls.emplace_back(rawValue(m)); },
        .onSetViewMode = [&](FolderViewMode m) { calls.emplace_back(rawValue(m)); },
    }
                               .make();
    EXPECT_EQ(menu.titles(),
              (std::vector<std::string>{"Sort by", "Name", "Date Added", "Date Modified", "Date Created",
                                        "Kind", "---", "Display as", "Folder", "Stack", "---",
                                        "View content as", "Fan", "Grid", "List", "Automatic"}));
    std::vector<std::string> checked;
    for (const auto& item : menu.items)
        if (item.isOn)
            checked.push_back(item.title);
    EXPECT_EQ(checked, (std::vector<std::string>{"Kind", "Folder", "List"}));
    EXPECT_FALSE(menu.item("Sort by")->isEnabled);
    // The checked value is still reported when chosen again.
    menu.item("Kind")->invoke();
    menu.item("Stack")->invoke();
    menu.item("Fan")->invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"kind", "stack", "fan"}));
}

} // namespace
} // namespace wrenfold
