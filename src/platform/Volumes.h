#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace wrenfold::platform {

// Whether the volume that holds `path` is mounted read-only; nothing when the file system cannot tell
// (the path does not exist or cannot be reached).
std::optional<bool> isOnReadOnlyVolume(const std::filesystem::path& path);

// Whether `path` names an existing directory, links followed; false when it cannot be read.
bool isExistingDirectory(const std::filesystem::path& path);

// True when `path` is the root of a mounted volume: it lies on another device than its parent folder.
bool isMountPoint(const std::filesystem::path& path);

// The folders removable and network volumes are mounted under on this machine.
std::vector<std::filesystem::path> removableVolumeRoots();

// True when `path` lies on a volume under one of `roots` that is not mounted now: the volume's folder (one or
// two levels below the root, as per-user mount folders add a level) is missing, or is an empty folder on the
// root's own device, as an unmounted mount point is. A file that vanished from a mounted volume is not.
bool isOnUnmountedVolume(const std::filesystem::path& path, const std::vector<std::filesystem::path>& roots);

} // namespace wrenfold::platform
