#pragma once

#include "platform/Time.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace wrenfold::platform {

// What the file system tells about one item, read without following a final symbolic link.
struct FileItemStatus {
    enum class Type { file, directory, symbolicLink, other };

    std::filesystem::path path;
    Type type = Type::other;
    std::optional<Date> modified;
    // When the item last changed place or status: the moment it was put into its folder, for an item moved or
    // copied there, as this file system keeps no date of its own for that.
    std::optional<Date> statusChanged;
    // Kept by some file systems only.
    std::optional<Date> created;

    bool operator==(const FileItemStatus&) const = default;
};

// One item; the error of the failed status read (no such file, not a directory, permission …).
std::expected<FileItemStatus, std::error_code> fileItemStatus(const std::filesystem::path& path);

// The entries of a folder in the order the file system returns them, hidden ones (names beginning with a dot)
// left out. An entry whose status cannot be read is still listed, with the type `other` and no dates.
std::expected<std::vector<FileItemStatus>, std::error_code>
listVisibleEntries(const std::filesystem::path& folder);

} // namespace wrenfold::platform

namespace wrenfold::platform {

// A regular file that anyone may run: opening one must never run it.
bool isExecutableFile(const std::filesystem::path& path);

} // namespace wrenfold::platform
