#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace wrenfold::platform::x11 {

// The folder a file manager's window shows, when its title names it by path: "/home/u/Documents", "~/Music"
// (Thunar, Caja and others can show the full path in the title), optionally followed by " - Program" or
// " — Program". Only an existing directory counts; a title of a plain name, as pcmanfm and Nautilus show,
// names no folder.
std::optional<std::filesystem::path> folderOfWindowTitle(std::string_view title,
                                                         const std::filesystem::path& home);

} // namespace wrenfold::platform::x11
