#pragma once

#include "platform/Geometry.h"
#include "platform/Time.h"

#include <cstdint>

namespace wrenfold::platform {

// The pointer as the system's combined session state reports it, read without following events. Safe to call
// from any thread.
class PointerState {
public:
    virtual ~PointerState() = default;
    // How many left mouse downs the session has seen; wraps around at 2^32.
    virtual std::uint32_t leftMouseDownCount() const = 0;
    // Where the pointer is, in screen coordinates with the origin at the bottom left of the main display, y
    // up.
    virtual Point location() const = 0;
    // The longest gap between the two clicks of a double-click, in seconds.
    virtual TimeInterval doubleClickInterval() const = 0;

    // Zooms the window manager made for the user, where a zoom needs no double-click (its maximize button, a
    // key binding, a pager's request), each reported as the gesture it stands for: a double-click on the
    // window's title bar. None where the system's zoom is the double-click itself.
    struct TitleBarZooms {
        // How many so far; wraps around at 2^32.
        std::uint32_t count = 0;
        // A point on the title bar of the last one's window as it was before, in screen coordinates.
        Point location;
    };
    virtual TitleBarZooms titleBarZooms() const = 0;
};

} // namespace wrenfold::platform
