#pragma once

#include <filesystem>
#include <optional>

namespace wrenfold::platform {

// Whether the volume that holds `path` is mounted read-only; nothing when the file system cannot tell
// (the path does not exist or cannot be reached).
std::optional<bool> isOnReadOnlyVolume(const std::filesystem::path& path);

// Whether `path` names an existing directory, links followed; false when it cannot be read.
bool isExistingDirectory(const std::filesystem::path& path);

} // namespace wrenfold::platform
