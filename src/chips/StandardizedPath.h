#pragma once

#include <string>
#include <string_view>

namespace wrenfold {

// The one form of a file-system path used as a key (pinned folders, shelf items, pop-ups), so one folder
// always has one key: a leading "~" becomes `home`, "." components and doubled separators go, in an absolute
// path each ".." removes the component before it, and trailing separators go ("/" stays "/"). Symbolic links
// are not resolved and a relative path stays relative. Pure; any thread.
std::string standardizedPath(std::string_view path, std::string_view home);

} // namespace wrenfold
