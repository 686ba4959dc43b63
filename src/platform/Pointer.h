#pragma once

#include "platform/Geometry.h"
#include "platform/Workspace.h"

#include <functional>

namespace wrenfold::platform {

// Which pointer events a monitor receives: those aimed at this application's own windows, or those going to
// every other application.
enum class PointerMonitorScope { local, global };

enum class PointerEventKind { moved, dragged, leftDown, leftUp, rightDown, otherDown };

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
    // The handler receives the events of the scope until the registration is dropped.
    [[nodiscard]] virtual WorkspaceObservation
    addMonitor(PointerMonitorScope scope, std::function<void(const PointerEvent&)> handler) = 0;
    // Sets the cursor shown over every window; hiding is counted, so each hide needs its own show.
    virtual void setCursor(CursorShape shape) = 0;
    virtual void hideCursor() = 0;
    virtual void showCursor() = 0;
};

} // namespace wrenfold::platform
