#pragma once

#include <filesystem>
#include <vector>

namespace wrenfold::platform {

class Environment;

// The XDG data directories in rank order: XDG_DATA_HOME (or ~/.local/share), then XDG_DATA_DIRS (or
// /usr/local/share and /usr/share). Relative entries are ignored, as the base directory rules say.
std::vector<std::filesystem::path> xdgDataDirectories(const Environment& environment);

} // namespace wrenfold::platform
