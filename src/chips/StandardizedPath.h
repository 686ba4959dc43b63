#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

// The one form of a file-system path used as a key (pinned folders, shelf items, pop-ups), so one folder
// always has one key: a leading "~" becomes `home`, "." components and doubled separators go, in an absolute
// path each ".." removes the component before it, and trailing separators go ("/" stays "/"). Symbolic links
// are not resolved and a relative path stays relative. Pure; any thread.
std::string standardizedPath(std::string_view path, std::string_view home);

namespace platform {
class Logger;
}

// The standardized path when it names a local file: absolute, without a NUL byte; else nothing.
std::optional<std::string> standardizedLocalPath(std::string_view path, std::string_view home);

// A stored list of paths as a store may use it: each standardized, in order; a path that does not name a
// local file, or names one an earlier path already named, is left out and logged with the list's `key`.
std::vector<std::string> storedLocalPaths(const std::vector<std::string>& stored, std::string_view home,
                                          const platform::Logger& logger, std::string_view key);

} // namespace wrenfold
