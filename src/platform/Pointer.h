#pragma once

#include "platform/Geometry.h"
#include "platform/Workspace.h"

#include <functional>
#include <optional>

namespace wrenfold::platform {

// Which pointer events a monitor receives: those aimed at this application's own windows, or those going to
// every other application.
enum class PointerMonitorScope { local, global };

// `escapeKey` is the Escape key pressed anywhere in the session: what a click elsewhere closes, it closes
// too, and where only presses are watched it comes with them.
enum class PointerEventKind { moved, dragged, leftDown, leftUp, rightDown, otherDown, escapeKey };

struct PointerEvent {
    PointerEventKind kind = PointerEventKind::moved;
    // Screen coordinates (origin bottom left, y up).
    Point location;
    bool operator==(const PointerEvent&) const = default;
};

// The cursors the taskbar sets.
enum class CursorShape { arrow, resizeUpDown };

// The pointer: where it is, monitors of its events, and the cursor. Main thread only.
class Pointer {
public:
    virtual ~Pointer() = default;
    // The pointer's location now, in screen coordinates.
    virtual Point location() const = 0;
    // Whether a mouse button is down now, as the session's state says, whichever window got the press;
    // none where that cannot be told.
    virtual std::optional<bool> isButtonDown() const { return std::nullopt; }
    // The handler receives the events of the scope until the registration is dropped.
    [[nodiscard]] virtual WorkspaceObservation
    addMonitor(PointerMonitorScope scope, std::function<void(const PointerEvent&)> handler) = 0;
    // Sets the cursor shown over every window; hiding is counted, so each hide needs its own show.
    virtual void setCursor(CursorShape shape) = 0;
    virtual void hideCursor() = 0;
    virtual void showCursor() = 0;
};

// Where the pointer is while a mouse button is down; none otherwise, or where the session cannot tell.
inline std::optional<Point> heldPointerLocation(const Pointer& pointer) {
    return pointer.isButtonDown() == true ? std::optional(pointer.location()) : std::nullopt;
}

} // namespace wrenfold::platform
