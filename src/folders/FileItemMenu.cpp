#include "folders/FileItemMenu.h"

#include "chips/ClosureMenuItem.h"
#include "folders/FolderContentsLoader.h"
#include "platform/DesktopRoles.h"
#include "platform/FileListing.h"
#include "platform/FileOpener.h"

#include <algorithm>
#include <set>

namespace wrenfold {

FileOpenAction fileOpenAction(const std::filesystem::path& item, bool isDirectory) {
    if (isDirectory)
        return FileOpenAction::open;
    if (item.extension() == ".desktop" || platform::isExecutableFile(item))
        return FileOpenAction::reveal;
    return FileOpenAction::open;
}

bool openItem(platform::FileOpener& opener, const std::filesystem::path& item, bool isDirectory) {
    return fileOpenAction(item, isDirectory) == FileOpenAction::reveal ? opener.open(item.parent_path())
                                                                       : opener.open(item);
}

namespace FileItemMenuBuilder {

namespace {

ClosureMenuItem openWithItem(const Context& context, const Services& services) {
    ClosureMenuItem item = ClosureMenuItem::action("Open With", {});
    std::vector<Application> apps;
    std::set<std::filesystem::path> seen;
    for (auto& app :
         services.applications ? services.applications(context.url) : std::vector<Application>{}) {
        if (seen.insert(app.path.lexically_normal()).second)
            apps.push_back(std::move(app));
    }
    const auto defaultApp =
        services.defaultApplication ? services.defaultApplication(context.url) : std::nullopt;
    const auto isDefault = [&](const Application& app) {
        return defaultApp && app.path.lexically_normal() == defaultApp->lexically_normal();
    };
    std::ranges::stable_sort(apps, [&](const Application& a, const Application& b) {
        if (isDefault(a) != isDefault(b))
            return isDefault(a);
        return FolderContentsLoader::compareNames(a.displayName, b.displayName) < 0;
    });
    MenuModel submenu;
    for (const auto& app : apps) {
        auto& entry = submenu.add(ClosureMenuItem::action(
            isDefault(app) ? app.displayName + " (default)" : app.displayName,
            [&opener = services.opener, url = context.url, app = app.path, close = context.closePopup] {
                opener.open(url, app, [](bool) {});
                if (close)
                    close();
            }));
        if (app.icon)
            entry.iconImage = app.icon;
        else
            entry.iconFile = app.path.string();
    }
    if (apps.empty())
        submenu.add(ClosureMenuItem::action("No Apps Available", {})).isEnabled = false;
    item.submenu = std::move(submenu.items);
    return item;
}

} // namespace

MenuModel makeMenu(const Context& context, const Services& services) {
    MenuModel menu;
    const auto closing = [close = context.closePopup](std::function<void()> action) {
        return [action = std::move(action), close] {
            action();
            if (close)
                close();
        };
    };
    menu.add(ClosureMenuItem::action("Open", closing([&opener = services.opener, context] {
                                         openItem(opener, context.url, context.isDirectory);
                                     })));
    menu.add(openWithItem(context, services));
    menu.add(ClosureMenuItem::action(
        platform::withFileManagerName("Show in %1"),
        closing([&opener = services.opener, url = context.url] { opener.open(url.parent_path()); })));
    menu.addSeparator();
    menu.add(ClosureMenuItem::action("Copy", [copy = services.copyItem, url = context.url] { copy(url); }));
    menu.add(ClosureMenuItem::action("Copy Path",
                                     [copy = services.copyText, url = context.url] { copy(url.string()); }));
    if (context.pinFolder || context.removeFromShelf)
        menu.addSeparator();
    if (context.pinFolder)
        menu.add(ClosureMenuItem::action("Pin to Taskbar", context.pinFolder));
    if (context.removeFromShelf)
        menu.add(ClosureMenuItem::action("Remove from Shelf", context.removeFromShelf));
    menu.addSeparator();
    menu.add(ClosureMenuItem::action("Move to Trash",
                                     [services, url = context.url, onTrashed = context.onTrashed] {
                                         if (!services.moveToTrash(url)) {
                                             if (services.beep)
                                                 services.beep();
                                             return;
                                         }
                                         if (services.noteItemTrashed)
                                             services.noteItemTrashed();
                                         if (onTrashed)
                                             onTrashed();
                                     }));
    return menu;
}

} // namespace FileItemMenuBuilder

} // namespace wrenfold
