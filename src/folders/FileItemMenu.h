#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QImage;

namespace wrenfold {

namespace platform {
class FileOpener;
}
struct MenuModel;

// What a pop-up item does when opened: a folder or a document opens with its handler; a program or a
// launcher file is never run from a pop-up, it is shown in its folder instead.
enum class FileOpenAction { open, reveal };
FileOpenAction fileOpenAction(const std::filesystem::path& item, bool isDirectory);
// Opens the item as `fileOpenAction` says; false when nothing took it.
bool openItem(platform::FileOpener& opener, const std::filesystem::path& item, bool isDirectory);

// The context menu of an item in a pop-up (grid, fan, shelf): open, open with, show in the file manager,
// copy, copy path, pin, remove from the shelf and move to the Trash. Built anew each time it is asked for.
// Main thread only.
namespace FileItemMenuBuilder {

struct Context {
    std::filesystem::path url;
    bool isDirectory = false;
    std::function<void()> closePopup;
    // Present when the caller offers to pin the item as a folder.
    std::function<void()> pinFolder;
    // Present when the item is a shelf entry.
    std::function<void()> removeFromShelf;
    std::function<void()> onTrashed;
};

// An application that can open an item.
struct Application {
    std::filesystem::path path;
    std::string displayName;
    // Its own icon; nothing where it has none.
    std::shared_ptr<const QImage> icon;
};

struct Services {
    platform::FileOpener& opener;
    // The applications that open the item, the default one (if any) among them; none known gives "No Apps
    // Available".
    std::function<std::vector<Application>(const std::filesystem::path&)> applications;
    std::function<std::optional<std::filesystem::path>(const std::filesystem::path&)> defaultApplication;
    // The item itself (as a file location) and its path as text on the clipboard.
    std::function<void(const std::filesystem::path&)> copyItem;
    std::function<void(const std::string&)> copyText;
    std::function<bool(const std::filesystem::path&)> moveToTrash;
    // Told after the item went to the Trash, so the Trash chip shows full at once.
    std::function<void()> noteItemTrashed;
    std::function<void()> beep;
};

MenuModel makeMenu(const Context& context, const Services& services);

} // namespace FileItemMenuBuilder

} // namespace wrenfold
