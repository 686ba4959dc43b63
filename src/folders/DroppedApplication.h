#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace wrenfold {

// The application bundle a dragged location stands for, or none: only local file locations (a path or a
// "file://" URL) are taken; a symbolic link is followed to its target, which must exist; nothing inside a
// Trash is taken, link or not; an application is a bundle folder or a desktop entry file
// (`platform::isApplicationLocation`).
std::optional<std::filesystem::path> resolveDroppedApplicationURL(std::string_view location,
                                                                  const std::filesystem::path& home);

// Strictly below one of the user's Trash folders (the desktop's and the older one in the home folder) or a
// volume's ".Trashes"/".Trash-<uid>" folder.
bool isInsideTrash(const std::filesystem::path& path, const std::filesystem::path& home);

} // namespace wrenfold
