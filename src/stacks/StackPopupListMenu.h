#pragma once

#include "chips/ClosureMenuItem.h"
#include "folders/FolderContentsLoader.h"
#include "folders/FolderModes.h"
#include "platform/Lifetime.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class QMenu;
class QWidget;

namespace wrenfold {

// The rows of a folder shown as a list menu: a file row opens its item, a sub-folder row opens a submenu
// of the sub-folder, and a disabled "..." row says the folder is longer than the menu shows.
namespace FolderListMenuPlan {

inline constexpr std::size_t rowLimit = 501;

struct Row {
    enum class Kind { file, subfolder, more };
    Kind kind = Kind::more;
    std::optional<FolderContentsLoader::Entry> entry;
    // The folder a sub-folder row lists: a link's target, or the entry itself.
    std::filesystem::path folder;
    bool operator==(const Row&) const = default;
};

// A link is followed to decide whether its row is a sub-folder; packages are files.
std::vector<Row> rows(const std::vector<FolderContentsLoader::Entry>& entries);

} // namespace FolderListMenuPlan

// A pinned folder shown as a native menu: one item per entry, sub-folders as submenus that are listed only
// when they first open (any depth), "..." with "Open in Finder" where a listing is missing.
class StackPopupListMenu {
public:
    using Entries = std::vector<FolderContentsLoader::Entry>;
    struct Services {
        std::function<void(const std::filesystem::path&)> open;
        // A listing that gives up after a short time limit; none when it failed or took too long.
        std::function<std::optional<Entries>(const std::filesystem::path&, FolderSortOrder)> listWithTimeout;
    };

    StackPopupListMenu(FolderSortOrder sortOrder, Services services);

    MenuModel& menu() { return menu_; }
    // Adds the rows of `folder` to `menu`; none for `entries` means the folder could not be listed.
    void populate(MenuModel& menu, const std::filesystem::path& folder,
                  const std::optional<Entries>& entries);
    // The sub-folder a submenu item of `menu` lists, for the item at `index`; none for other items.
    std::optional<std::filesystem::path> submenuFolder(const MenuModel& menu, std::size_t index) const;
    // Fills the submenu of item `index` of `menu` when it opens; only the first time, so a submenu keeps its
    // items. Answers whether it filled it.
    bool fillSubmenu(const MenuModel& menu, std::size_t index, MenuModel& submenu);
    // The menu as a QMenu owned by `parent`, whose sub-folder submenus are listed when they first open.
    QMenu* makeQMenu(QWidget* parent);

private:
    MenuModel withPlaceholders(const MenuModel& model) const;
    void fillWhenShown(QMenu& shown, const MenuModel& model);

    FolderSortOrder sortOrder_;
    Services services_;
    MenuModel menu_;
    // Which items of which menu open a submenu, and of which folder.
    using ItemKey = std::pair<const MenuModel*, std::size_t>;
    std::map<ItemKey, std::filesystem::path> submenuFolders_;
    std::set<ItemKey> pendingSubmenus_;
    // Submenus filled while the menu shows; a deque keeps their addresses, which key their own rows.
    std::deque<MenuModel> shownSubmenus_;
    // Submenus opening after this list is gone find it expired.
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
