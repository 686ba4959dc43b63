#pragma once

#include "platform/Displays.h"
#include "platform/x11/X11WindowRules.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace wrenfold::platform::x11 {

// The EWMH desktops are the Spaces: desktop N is the user Space N + 1 on every display (the desktops span
// all monitors), and a window in full screen is a Space of its own, numbered from its window id above every
// desktop's, so both stay the same for as long as the desktop or the window does.
SpaceID desktopSpaceID(std::uint32_t desktop);
SpaceID fullScreenSpaceID(std::uint32_t window);

// Whether the window is a Space of its own: in full screen and not iconified.
bool hasSpaceOfItsOwn(const WindowFacts& window);

// The Spaces that hold the window: its own full-screen Space; else its desktop's; every desktop's for a
// window on every desktop (or on none, which the window manager shows on each).
std::vector<SpaceID> spacesOfWindow(const WindowFacts& window, std::uint32_t desktopCount);

// One display's Spaces in order (each desktop, followed by the full-screen Spaces of the windows on it) and
// its current one.
struct DisplaySpaces {
    struct Space {
        SpaceID id = 0;
        bool fullScreen = false;
        bool operator==(const Space&) const = default;
    };
    std::vector<Space> spaces;
    SpaceID current = 0;
    bool operator==(const DisplaySpaces&) const = default;
};

// The Spaces of each display (by frame, in order) given the application windows front to back. A full-screen
// window belongs to the display it covers most (the first when it covers none); a display's current Space
// is the full-screen Space of its front window on screen when that window is in full screen, else the
// current desktop's. Nothing without a desktop count or a current desktop.
std::optional<std::vector<DisplaySpaces>> displaySpaces(const std::vector<Rect>& displays,
                                                        const std::vector<WindowFacts>& frontToBack,
                                                        std::optional<std::uint32_t> desktopCount,
                                                        std::optional<std::uint32_t> currentDesktop);

} // namespace wrenfold::platform::x11
