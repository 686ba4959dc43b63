#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace wrenfold::platform {

// A folder being watched. Destroying it stops the watch; no callback runs afterwards, not even one already
// posted.
class DirectoryWatch {
public:
    virtual ~DirectoryWatch() = default;
};

// Raw change events of single folders: an entry added to, removed from or renamed inside the folder, and the
// folder itself moved, renamed or deleted. Nothing inside sub-folders or inside files. Every event reaches
// its callback on the main thread, one call per event, undebounced. Main thread only.
class DirectoryEvents {
public:
    virtual ~DirectoryEvents() = default;
    // Nothing when the folder cannot be watched (missing, not a folder, no permission).
    virtual std::unique_ptr<DirectoryWatch> watch(const std::filesystem::path& folder,
                                                  std::function<void()> onEvent) = 0;
};

} // namespace wrenfold::platform
