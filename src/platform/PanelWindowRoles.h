#pragma once

#include "platform/Geometry.h"
#include "platform/WindowNumber.h"

#include <optional>

namespace wrenfold::platform {

// What a taskbar window is to the window manager, so it neither decorates, moves nor focuses it wrongly.
enum class PanelWindowRole {
    // The strip, its glass band and the capsule: on every desktop, above ordinary windows, never listed in
    // a task list or pager.
    dock,
    // A stack pop-up: a plate that opens from a chip and closes on a click elsewhere.
    popupMenu,
    tooltip,
    // The drag carrier, which draws a dragged chip across the screen.
    dragCarrier,
    // The drawer plate opened from the capsule.
    drawer,
};

// Tells the window manager what each taskbar window is and which band of the screen the strip keeps free of
// other windows. Windows are the window server's numbers of the panels' own windows.
class PanelWindowRoles {
public:
    virtual ~PanelWindowRoles() = default;

    // After the window exists and before each time it is shown: the window manager reads a window's type
    // and states when it takes the window on, and forgets them when the window is withdrawn.
    virtual void assign(WindowNumber window, PanelWindowRole role) = 0;
    // The band at the bottom of a display that `window` keeps for itself, in window-server coordinates: the
    // display's width, from the strip's top to the display's bottom edge. None withdraws the reservation
    // (the strip is hidden), so maximized windows take the whole display again.
    virtual void reserveBottomBand(WindowNumber window, std::optional<Rect> band) = 0;
};

} // namespace wrenfold::platform
