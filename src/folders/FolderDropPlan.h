#pragma once

#include <filesystem>
#include <vector>

namespace wrenfold {
namespace platform {
class FileMovingFileSystem;
}

// Which of the items dropped on a pinned folder's chip really have to go into the folder: not the folder
// itself, not what already lies directly in it, not a folder that holds it, no duplicate, and nothing that
// travels anyway inside another dropped folder. Names compare without case unless both volumes mind case.
struct FolderDropPlan {
    // The items to move, in drop order, each as dropped (standardized).
    static std::vector<std::filesystem::path> evaluate(const std::vector<std::filesystem::path>& dropped,
                                                       const std::filesystem::path& folder,
                                                       const platform::FileMovingFileSystem& fileSystem);
};

} // namespace wrenfold
