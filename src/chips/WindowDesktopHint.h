#pragma once

#include "platform/WindowNumber.h"

#include <optional>
#include <string>
#include <string_view>

namespace wrenfold {

namespace platform {
class Displays;
} // namespace platform

// The desktop a window is on when its display shows another one: its number among the display's desktops,
// counted from 1. Nothing for a window on the desktop shown, on every desktop, in a full-screen Space of its
// own, or when the desktop cannot tell.
std::optional<int> otherDesktopNumber(platform::Displays& displays, platform::WindowNumber window,
                                      std::string_view displayUUID);

// A window list row's title with the desktop it is on: "Notes — Desktop 2".
std::string titleWithDesktop(const std::string& title, int desktopNumber);

} // namespace wrenfold
