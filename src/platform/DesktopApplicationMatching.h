#pragma once

#include "platform/DesktopApplications.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wrenfold::platform {

// Where the program an entry's Exec line names really lives (found through PATH, symbolic links resolved);
// nothing when it cannot be found.
using ProgramLocator = std::function<std::optional<std::filesystem::path>(const std::string& program)>;

// The entry of `catalog` a window belongs to, or null. The hints are tried from the most to the least
// reliable: the toolkit's application id or desktop file, the sandbox's application id, StartupWMClass
// against WM_CLASS (an exact match of an instance that is not the class first, then the class, then the
// instance), the entry's id against WM_CLASS, and last the process's
// executable against the entry's program. Among the entries one hint matches, a visible entry beats a
// hidden one, then an exact match beats one that ignores letter case; the catalog's order decides the rest.
const DesktopApplication* matchDesktopApplication(std::span<const DesktopApplication> catalog,
                                                  const WindowIdentityHints& hints,
                                                  const ProgramLocator& locate = {});

// The identifier of a window that matches no entry, stable across runs (settings kept under it, such as the
// strip's order and kept applications, survive a restart): "x11." and its WM_CLASS class (else its instance,
// else its executable's name) in lower case, so an xterm is "x11.xterm" and no entry's id is taken; nothing
// when the window tells none of them.
inline constexpr std::string_view kFallbackIdentifierPrefix = "x11.";
std::optional<std::string> fallbackApplicationIdentifier(const WindowIdentityHints& hints);

} // namespace wrenfold::platform
