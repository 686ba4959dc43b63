#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace wrenfold::platform {

// The file operations that moving dropped items into a folder needs. Nothing here ever replaces an
// existing item: a destination that exists makes a move or copy fail with `file_exists`.
class FileMovingFileSystem {
public:
    virtual ~FileMovingFileSystem() = default;

    // Whether anything, a dangling symbolic link included, is at the path.
    virtual bool fileExists(const std::filesystem::path& path) const = 0;
    // Renames an item; refuses to replace an existing destination.
    virtual std::expected<void, std::error_code> moveItem(const std::filesystem::path& from,
                                                          const std::filesystem::path& to) = 0;
    // Copies an item (a folder with everything in it); symbolic links are copied as links. The copy is on
    // the disk (synced) when this returns.
    virtual std::expected<void, std::error_code> copyItem(const std::filesystem::path& from,
                                                          const std::filesystem::path& to) = 0;
    // Removes what is at the path, if anything; failures are ignored.
    virtual void removeItemIfExists(const std::filesystem::path& path) = 0;
    // A text naming the volume that holds the path, none when the system names none; an error when the
    // volume cannot be read.
    virtual std::expected<std::optional<std::string>, std::error_code>
    volumeIdentity(const std::filesystem::path& path) const = 0;

    // Reads for deciding what to move; each answers false or none when the item cannot be read.
    virtual bool isDirectory(const std::filesystem::path& path) const = 0;
    virtual bool isSymbolicLink(const std::filesystem::path& path) const = 0;
    virtual std::optional<std::filesystem::path> resolvingLinks(const std::filesystem::path& path) const = 0;
    virtual bool volumeIsCaseSensitive(const std::filesystem::path& path) const = 0;
    // The longest name, in bytes, the folder's file system takes.
    virtual std::size_t maximumNameLength(const std::filesystem::path& folder) const = 0;
};

} // namespace wrenfold::platform
