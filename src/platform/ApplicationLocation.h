#pragma once

#include <filesystem>

namespace wrenfold::platform {

// Whether the file-system item at `path`, of the given type, is an application's location (what
// `Workspace::openApplication` opens): a bundle folder named "….app", or a desktop entry file "….desktop",
// the extension in any letter case.
bool isApplicationLocation(const std::filesystem::path& path, std::filesystem::file_type type);

} // namespace wrenfold::platform
