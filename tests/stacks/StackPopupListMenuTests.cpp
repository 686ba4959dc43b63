#include "stacks/StackPopupListMenu.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QMenu>

#include <fstream>

namespace wrenfold {
namespace {

namespace fs = std::filesystem;
using FolderContentsLoader::Entry;
using Kind = FolderListMenuPlan::Row::Kind;

std::vector<Entry> files(std::size_t count) {
    std::vector<Entry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        entries[i].url = "/f/" + std::to_string(i);
        entries[i].name = std::to_string(i);
    }
    return entries;
}

TEST(FolderListMenuPlanTest, ShowsAtMost501RowsAndThenADisabledPlaceholder) {
    const struct {
        std::size_t entries;
        std::size_t rows;
        bool more;
    } cases[] = {{0, 0, false}, {501, 501, false}, {502, 502, true}, {2000, 502, true}};
    for (const auto& c : cases) {
        const auto rows = FolderListMenuPlan::rows(files(c.entries));
        EXPECT_EQ(rows.size(), c.rows) << c.entries;
        EXPECT_EQ(!rows.empty() && rows.back().kind == Kind::more, c.more) << c.entries;
    }

    StackPopupListMenu list(FolderSortOrder::name, {});
    MenuModel menu;
    list.populate(menu, "/f", files(502));
    ASSERT_EQ(menu.items.size(), 502u);
    EXPECT_EQ(menu.items[500].title, "500");
    EXPECT_EQ(menu.items.back().title, "...");
    EXPECT_FALSE(menu.items.back().isEnabled);
}

struct ListMenuTreeTest : ::testing::Test {
    testing::TempDir tmp;
    std::vector<fs::path> opened;
    std::vector<fs::path> listed;

    void SetUp() override {
        fs::create_directories(tmp / "top/Sub/Deeper");
        fs::create_directories(tmp / "top/Tool.app/Contents");
        std::ofstream(tmp / "top/note.txt") << "n";
        std::ofstream(tmp / "top/Sub/inner.txt") << "i";
        fs::create_directory_symlink(tmp / "top/Sub", tmp / "top/to-sub");
        fs::create_symlink(tmp / "top/note.txt", tmp / "top/to-note");
        fs::create_symlink(tmp / "gone", tmp / "top/broken");
    }

    StackPopupListMenu makeMenu(bool listingTimesOut = false) {
        return StackPopupListMenu(
            FolderSortOrder::name,
            {.open = [this](const fs::path& path) { opened.push_back(path); },
             .listWithTimeout = [this, listingTimesOut](const fs::path& folder, FolderSortOrder)
                 -> std::optional<StackPopupListMenu::Entries> {
                 listed.push_back(folder);
                 if (listingTimesOut)
                     return std::nullopt;
                 auto entries =
                     FolderContentsLoader::listEntries(folder).value_or(StackPopupListMenu::Entries{});
                 FolderContentsLoader::sortEntriesByName(entries);
                 return entries;
             }});
    }
    StackPopupListMenu::Entries topEntries() {
        auto entries = FolderContentsLoader::listEntries(tmp / "top").value();
        FolderContentsLoader::sortEntriesByName(entries);
        return entries;
    }
};

TEST_F(ListMenuTreeTest, SubfoldersAndLinksToFoldersOpenSubmenusFilledOnce) {
    auto list = makeMenu();
    list.populate(list.menu(), tmp / "top", topEntries());
    const MenuModel& menu = list.menu();
    ASSERT_EQ(menu.titles(),
              (std::vector<std::string>{"broken", "note.txt", "Sub", "to-note", "to-sub", "Tool.app"}));
    // Only the folder and the link to it get submenus; the package, the file link and the broken link open.
    EXPECT_EQ(list.submenuFolder(menu, 0), std::nullopt);
    EXPECT_EQ(list.submenuFolder(menu, 2), tmp / "top/Sub");
    EXPECT_EQ(list.submenuFolder(menu, 4), fs::canonical(tmp / "top/Sub"));
    EXPECT_EQ(list.submenuFolder(menu, 5), std::nullopt);
    menu.items[5].invoke();
    menu.items[0].invoke();
    EXPECT_EQ(opened, (std::vector<fs::path>{tmp / "top/Tool.app", tmp / "top/broken"}));

    MenuModel sub;
    EXPECT_TRUE(list.fillSubmenu(menu, 2, sub));
    EXPECT_EQ(sub.titles(), (std::vector<std::string>{"Deeper", "inner.txt"}));
    EXPECT_FALSE(list.fillSubmenu(menu, 2, sub));
    EXPECT_EQ(listed, std::vector<fs::path>{tmp / "top/Sub"});
    // Any depth: the nested folder has its own submenu.
    EXPECT_EQ(list.submenuFolder(sub, 0), tmp / "top/Sub/Deeper");
}

TEST_F(ListMenuTreeTest, ALinkToAnApplicationIsAFileRowThatOpensTheApplication) {
    fs::create_directory_symlink(tmp / "top/Tool.app", tmp / "top/Tool link");
    auto list = makeMenu();
    list.populate(list.menu(), tmp / "top", topEntries());
    const MenuModel& menu = list.menu();
    const auto titles = menu.titles();
    const auto row = static_cast<std::size_t>(std::ranges::find(titles, "Tool link") - titles.begin());
    ASSERT_LT(row, titles.size());
    EXPECT_EQ(list.submenuFolder(menu, row), std::nullopt);
    menu.items[row].invoke();
    EXPECT_EQ(opened, std::vector<fs::path>{tmp / "top/Tool link"});
    EXPECT_TRUE(listed.empty());
}

TEST_F(ListMenuTreeTest, OnScreenSubmenusAreListedWhenTheyFirstOpenAtAnyDepth) {
    auto list = makeMenu();
    list.populate(list.menu(), tmp / "top", topEntries());
    std::unique_ptr<QMenu> shown(list.makeQMenu(nullptr));
    const auto titles = [](const QMenu& menu) {
        std::vector<std::string> result;
        for (const QAction* action : menu.actions())
            result.push_back(action->text().toStdString());
        return result;
    };
    QMenu* sub = shown->actions()[2]->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(listed.empty()); // nothing is listed before the submenu opens
    Q_EMIT sub->aboutToShow();
    EXPECT_EQ(titles(*sub), (std::vector<std::string>{"Deeper", "inner.txt"}));
    Q_EMIT sub->aboutToShow();
    EXPECT_EQ(titles(*sub), (std::vector<std::string>{"Deeper", "inner.txt"}));
    EXPECT_EQ(listed, std::vector<fs::path>{tmp / "top/Sub"});
    // The nested folder opens its own submenu the same way.
    QMenu* deeper = sub->actions()[0]->menu();
    ASSERT_NE(deeper, nullptr);
    Q_EMIT deeper->aboutToShow();
    EXPECT_EQ(listed.back(), tmp / "top/Sub/Deeper");
}

TEST_F(ListMenuTreeTest, AListingThatFailsShowsPlaceholderAndOpenInFinder) {
    auto list = makeMenu(true);
    list.populate(list.menu(), tmp / "top", topEntries());
    MenuModel sub;
    ASSERT_TRUE(list.fillSubmenu(list.menu(), 2, sub));
    EXPECT_EQ(sub.titles(), (std::vector<std::string>{"...", "Open in Files"}));
    EXPECT_FALSE(sub.items[0].isEnabled);
    sub.items[1].invoke();
    EXPECT_EQ(opened, std::vector<fs::path>{tmp / "top/Sub"});
}

} // namespace
} // namespace wrenfold
