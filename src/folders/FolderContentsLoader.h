#pragma once

#include "folders/FolderModes.h"
#include "platform/Time.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace wrenfold {

namespace platform {
class Completions;
class DispatchQueue;
} // namespace platform

// Lists folders, describes their items and orders them. Pure functions over the file system; any thread.
namespace FolderContentsLoader {

// One listed item: the record of every pop-up's items and of the folder covers.
struct Entry {
    std::filesystem::path url;
    // The name shown for the item; for an item that cannot be examined, its last path component.
    std::string name;
    // A folder or a package; false when unknown.
    bool isDirectory = false;
    std::optional<platform::Date> dateAdded;
    std::optional<platform::Date> dateModified;
    // False only for a path entry that exists but cannot be examined.
    bool isAccessible = true;
    std::optional<platform::Date> dateCreated;
    // A bundle shown and opened as one item (an application, a plug-in …).
    bool isPackage = false;
    // A symbolic link, shown as itself and not followed.
    bool isAlias = false;

    bool operator==(const Entry&) const = default;
};

// The folder's visible items in the order the file system returns them (hidden ones left out; packages and
// links are single items), or why it could not be read.
std::expected<std::vector<Entry>, std::error_code> listEntries(const std::filesystem::path& folder);

// A stable sort: items the order finds equal keep their listing order.
std::vector<Entry> sorted(std::vector<Entry> entries, FolderSortOrder order);
void sortEntriesByName(std::vector<Entry>& entries);

// Finder-like order of names: case-insensitive, digit runs by value, in the user's locale. Negative when `a`
// goes first.
int compareNames(const std::string& a, const std::string& b);

// A path whose extension marks a bundle (".app", ".bundle" …, any letter case): a folder there is one item
// that opens as a whole, never drilled into.
bool isPackagePath(const std::filesystem::path& path);

// The items at the paths, in their order; missing paths (no such file, a parent that is a file) are left out,
// paths whose status cannot be read give an entry marked not accessible.
std::vector<Entry> entriesAtPaths(const std::vector<std::string>& paths);

// The folder listed and sorted on `queue` while the caller waits at most `timeout` seconds: nothing when the
// listing failed or did not finish in time. A listing that outlives the wait finishes in the background and
// is dropped; the worker and the caller share only what both own.
std::optional<std::vector<Entry>> loadWithTimeout(const std::filesystem::path& folder, FolderSortOrder order,
                                                  platform::TimeInterval timeout,
                                                  platform::DispatchQueue& queue,
                                                  platform::Completions& completions);

// The kind an item sorts by: empty for folders, packages and names without an extension; else the type's
// description, or the lower-cased extension when no type is known for it.
std::string kindKey(const Entry& entry);

} // namespace FolderContentsLoader

} // namespace wrenfold
