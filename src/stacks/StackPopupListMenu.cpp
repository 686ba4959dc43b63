#include "stacks/StackPopupListMenu.h"

#include "platform/DesktopRoles.h"

#include <QMenu>

namespace wrenfold {
namespace fs = std::filesystem;
using FolderContentsLoader::Entry;

namespace {

constexpr const char* kMoreTitle = "...";

bool opensAsFolder(const Entry& entry) {
    return entry.isDirectory && !entry.isPackage;
}

// The target of a link, examined like any listed item; none when the link is broken.
std::optional<Entry> linkTarget(const Entry& entry) {
    std::error_code error;
    const fs::path target = fs::canonical(entry.url, error);
    if (error)
        return std::nullopt;
    auto examined = FolderContentsLoader::entriesAtPaths({target.string()});
    if (examined.empty() || !examined.front().isAccessible)
        return std::nullopt;
    // A link to an application bundle opens the application, like the bundle itself.
    examined.front().isPackage = examined.front().isDirectory && FolderContentsLoader::isPackagePath(target);
    return examined.front();
}

} // namespace

std::vector<FolderListMenuPlan::Row> FolderListMenuPlan::rows(const std::vector<Entry>& entries) {
    std::vector<Row> result;
    const std::size_t shown = std::min(entries.size(), rowLimit);
    result.reserve(shown + 1);
    for (std::size_t i = 0; i < shown; ++i) {
        const Entry& entry = entries[i];
        Row row{.kind = Row::Kind::file, .entry = entry, .folder = {}};
        if (entry.isAlias) {
            if (const auto target = linkTarget(entry); target && opensAsFolder(*target))
                row = {.kind = Row::Kind::subfolder, .entry = entry, .folder = target->url};
        } else if (opensAsFolder(entry)) {
            row = {.kind = Row::Kind::subfolder, .entry = entry, .folder = entry.url};
        }
        result.push_back(std::move(row));
    }
    if (entries.size() > rowLimit)
        result.push_back({});
    return result;
}

StackPopupListMenu::StackPopupListMenu(FolderSortOrder sortOrder, Services services)
    : sortOrder_(sortOrder), services_(std::move(services)) {}

void StackPopupListMenu::populate(MenuModel& menu, const fs::path& folder,
                                  const std::optional<Entries>& entries) {
    const auto disabled = [&menu](std::string title) {
        menu.add(ClosureMenuItem::action(std::move(title), {})).isEnabled = false;
    };
    if (!entries) {
        disabled(kMoreTitle);
        menu.add(ClosureMenuItem::action(platform::withFileManagerName("Open in %1"),
                                         [open = services_.open, folder] { open(folder); }));
        return;
    }
    for (const auto& row : FolderListMenuPlan::rows(*entries)) {
        using Kind = FolderListMenuPlan::Row::Kind;
        if (row.kind == Kind::more) {
            disabled(kMoreTitle);
            continue;
        }
        const Entry& entry = *row.entry;
        if (row.kind == Kind::file) {
            // A link opens as itself, like a double click on it would.
            auto& file = menu.add(
                ClosureMenuItem::action(entry.name, [open = services_.open, url = entry.url] { open(url); }));
            file.iconFile = entry.url.string();
            file.isVerbatim = true;
            continue;
        }
        auto& item = menu.add(ClosureMenuItem::action(entry.name, {}));
        item.iconFile = entry.url.string();
        item.isVerbatim = true;
        const ItemKey key{&menu, menu.items.size() - 1};
        submenuFolders_[key] = row.folder;
        pendingSubmenus_.insert(key);
    }
}

std::optional<fs::path> StackPopupListMenu::submenuFolder(const MenuModel& menu, std::size_t index) const {
    const auto found = submenuFolders_.find({&menu, index});
    if (found == submenuFolders_.end())
        return std::nullopt;
    return found->second;
}

bool StackPopupListMenu::fillSubmenu(const MenuModel& menu, std::size_t index, MenuModel& submenu) {
    if (pendingSubmenus_.erase({&menu, index}) == 0)
        return false;
    const fs::path folder = submenuFolders_.at({&menu, index});
    const auto entries = services_.listWithTimeout(folder, sortOrder_);
    submenu.items.clear();
    populate(submenu, folder, entries);
    return true;
}

// A sub-folder's item needs a submenu for the menu to offer one; its rows replace this when it opens.
MenuModel StackPopupListMenu::withPlaceholders(const MenuModel& model) const {
    MenuModel copy = model;
    for (std::size_t i = 0; i < copy.items.size(); ++i) {
        if (copy.items[i].submenu.empty() && submenuFolders_.contains({&model, i})) {
            auto placeholder = ClosureMenuItem::action(kMoreTitle, {});
            placeholder.isEnabled = false;
            copy.items[i].submenu = {std::move(placeholder)};
        }
    }
    return copy;
}

QMenu* StackPopupListMenu::makeQMenu(QWidget* parent) {
    QMenu* shown = wrenfold::makeQMenu(withPlaceholders(menu_), parent);
    fillWhenShown(*shown, menu_);
    return shown;
}

// The menu's actions follow the model's items one for one, separators included.
void StackPopupListMenu::fillWhenShown(QMenu& shown, const MenuModel& model) {
    const auto actions = shown.actions();
    for (std::size_t i = 0; i < model.items.size() && i < static_cast<std::size_t>(actions.size()); ++i) {
        QMenu* submenu = actions[static_cast<qsizetype>(i)]->menu();
        if (!submenu || !submenuFolders_.contains({&model, i}))
            continue;
        QObject::connect(submenu, &QMenu::aboutToShow, submenu,
                         [this, alive = lifetime_.token(), submenu, &model, i] {
                             if (!alive.isAlive())
                                 return;
                             MenuModel& rows = shownSubmenus_.emplace_back();
                             if (!fillSubmenu(model, i, rows)) {
                                 shownSubmenus_.pop_back();
                                 return;
                             }
                             submenu->clear();
                             QMenu* built = wrenfold::makeQMenu(withPlaceholders(rows), submenu);
                             for (QAction* action : built->actions())
                                 submenu->addAction(action);
                             fillWhenShown(*submenu, rows);
                         });
    }
}

} // namespace wrenfold
