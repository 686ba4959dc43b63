#pragma once

#include "platform/Time.h"
#include "platform/Workspace.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold::platform {

// The system's lists of recently used documents: one list per application, keyed by the name the list is
// kept under (the application's bundle identifier), and the list of every application together. Read-only.
// Reads are safe from any thread; they touch the file system and belong on a worker queue.
class RecentDocuments {
public:
    virtual ~RecentDocuments() = default;

    // The stamp of every application's list, which changes whenever that list is written anew.
    virtual std::map<std::string, Date> listStamps() const = 0;
    // Up to `limit` documents of one application's list, most recent first, without duplicates, leaving out
    // what no longer exists (and what is not a folder when `foldersOnly`). Empty when there is no such list.
    virtual std::vector<std::filesystem::path> documents(std::string_view listName, std::size_t limit,
                                                         bool foldersOnly) const = 0;
    // The same over every application's documents together.
    virtual std::vector<std::filesystem::path> allDocuments(std::size_t limit, bool foldersOnly) const = 0;
    // Calls `changed` on the main thread after the lists may have changed, until the registration goes. An
    // inactive registration when the lists cannot be watched.
    [[nodiscard]] virtual WorkspaceObservation watch(std::function<void()> changed) = 0;
};

} // namespace wrenfold::platform
