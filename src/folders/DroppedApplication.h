#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace wrenfold {

class TrashLocations;

// The application bundle a dragged location stands for, or none: only local file locations (a path or a
// "file://" URL) are taken; a symbolic link is followed to its target, which must exist; nothing inside a
// Trash is taken, link or not; a bundle is a folder whose name ends in ".app" in any letter case.
std::optional<std::filesystem::path> resolveDroppedApplicationURL(std::string_view location,
                                                                  const TrashLocations& trash);

} // namespace wrenfold
