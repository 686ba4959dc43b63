#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {
namespace platform {
class FileMovingFileSystem;
}

// Moves dropped items into a folder, or copies them there when they live on another volume, and never
// overwrites: a name that exists in the folder makes the item a conflict. A cross-volume copy is staged
// under a hidden unique name in the folder and renamed into place, so a half-written copy never carries
// the real name, and the staging item is removed again whatever goes wrong. A move the system refuses as
// crossing file systems (a folder reached through a link or a mount of another one) becomes such a copy,
// after which the source is removed. A name longer than the folder's file system takes is shortened to a
// free name that fits.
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
    // Where the item goes: its own name, or a free shortened one when its name does not fit; none when no
    // shortened name is free.
    std::optional<std::filesystem::path> destinationFor(const std::filesystem::path& item,
                                                        const std::filesystem::path& folder) const;
    // Copies the item to a staging name and renames that to the destination; false when it was not placed.
    bool copyIntoPlace(const std::filesystem::path& item, const std::filesystem::path& folder,
                       const std::filesystem::path& destination) const;

    platform::FileMovingFileSystem& fileSystem_;
    TemporaryName temporaryName_;
};

} // namespace wrenfold
