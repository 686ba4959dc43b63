#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace wrenfold {
namespace platform {
class FileMovingFileSystem;
}

// Moves dropped items into a folder, or copies them there when they live on another volume, and never
// overwrites: a name that exists in the folder makes the item a conflict. A cross-volume copy is staged
// under a hidden unique name in the folder and renamed into place, so a half-written copy never carries
// the real name, and the staging item is removed again whatever goes wrong.
class FileMover {
public:
    struct Result {
        std::vector<std::filesystem::path> moved;
        std::vector<std::filesystem::path> conflicts;
        std::vector<std::filesystem::path> failed;
        bool placedAll() const { return conflicts.empty() && failed.empty(); }
    };

    using TemporaryName = std::function<std::string(const std::string& name)>;

    FileMover(platform::FileMovingFileSystem& fileSystem, TemporaryName temporaryName = defaultTemporaryName);

    // ".corvelle-drop-", a new upper-case UUID, "-" and the item's name.
    static std::string defaultTemporaryName(const std::string& name);

    Result move(const std::vector<std::filesystem::path>& items, const std::filesystem::path& folder) const;

private:
    void moveItem(const std::filesystem::path& item, const std::filesystem::path& folder,
                  Result& result) const;

    platform::FileMovingFileSystem& fileSystem_;
    TemporaryName temporaryName_;
};

} // namespace wrenfold
