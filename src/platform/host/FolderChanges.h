#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_set>

namespace wrenfold::platform {

// Tells whether anything changed in a set of watched folders: an entry made, removed or renamed in one of
// them, or one of them removed, moved or made. A folder is watched with every folder above it up to a top
// folder, so a folder replaced by its parent's rename shows too. Built on the kernel's file notices; where
// none are to be had (no instance or no watch left), `watch` says so and the caller looks for itself. Any
// thread.
class FolderChanges {
public:
    FolderChanges() = default;
    ~FolderChanges();
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // Watches `folder` and the folders from `top` down to it, those that exist (a folder not there yet shows
    // when it is made in the nearest one that is). False when they cannot all be watched.
    bool watch(const std::filesystem::path& top, const std::filesystem::path& folder);
    // Moves on whenever something changed in a watched folder since it was last asked; every watch ends
    // then, to be made again by `watch` (a folder moved away keeps its watch, which would otherwise stand for
    // the one now at its path).
    std::uint64_t generation();

private:
    // The caller holds mutex_.
    bool watchOne(const std::string& folder);

    std::mutex mutex_;
    int notices_ = -1;
    bool unavailable_ = false;
    std::unordered_set<std::string> watched_;
    std::uint64_t generation_ = 1;
};

} // namespace wrenfold::platform
