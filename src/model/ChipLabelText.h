#pragma once

#include <optional>
#include <string>

namespace wrenfold {

// The program's own process name; a chip that would show it shows the localized "Taskbar" instead.
inline constexpr const char* kOwnProcessName = "wrenfold-v2";

// The text of a chip: `name` (untrimmed) unless it is absent or blank, else `fallback` (untrimmed).
std::string chipAppDisplayName(const std::optional<std::string>& name, const std::string& fallback);

// `title` without a trailing application name and the separator before it (" - ", " — ", " – ", " | ", " · ",
// "-", "—", "–", "|", the first that matches). Characters are grapheme clusters and compare exactly; the
// title comes back unchanged when the name is blank, is not at its end, is the whole title, has no separator
// before it, or nothing would remain.
std::string windowTitleWithoutAppName(const std::string& title, const std::string& appName);

} // namespace wrenfold
