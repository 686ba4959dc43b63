#pragma once

#include "platform/Pointer.h"
#include "platform/PointerMonitors.h"

#include <map>
#include <memory>
#include <vector>

namespace wrenfold::platform {

// A scripted pointer: tests move it and press its button; the monitors of the scope hear it, and the cursor
// changes are recorded.
class SimPointer final : public Pointer {
public:
    explicit SimPointer(Point location = {}) : location_(location) {}

    Point location() const override { return location_; }
    std::optional<bool> isButtonDown() const override { return buttonDown_; }
    WorkspaceObservation addMonitor(PointerMonitorScope scope,
                                    std::function<void(const PointerEvent&)> handler) override;
    void setCursor(CursorShape shape) override { cursors_.push_back(shape); }
    void hideCursor() override { ++hideDepth_; }
    void showCursor() override { --hideDepth_; }

    // Moves the pointer and reports the event to the monitors of `scope`; the location changes either way.
    void send(PointerEvent event, PointerMonitorScope scope = PointerMonitorScope::global);
    void moveTo(Point location, PointerMonitorScope scope = PointerMonitorScope::global) {
        send({PointerEventKind::moved, location}, scope);
    }
    // Moves the pointer without any event, as a pointer resting during a drag from another application.
    void warpTo(Point location) { location_ = location; }
    // What the session says of the buttons; unknown until a test sets it.
    void setButtonDown(std::optional<bool> down) { buttonDown_ = down; }

    std::size_t monitorCount(PointerMonitorScope scope) const;
    const std::vector<CursorShape>& cursorChanges() const { return cursors_; }
    // Hides not yet balanced by shows; 0 means the cursor is visible.
    int cursorHideDepth() const { return hideDepth_; }

private:
    Point location_;
    std::optional<bool> buttonDown_;
    int nextMonitorID_ = 0;
    // Shared with the registrations, which may outlive the pointer.
    std::shared_ptr<PointerMonitors> monitors_ = std::make_shared<PointerMonitors>();
    std::vector<CursorShape> cursors_;
    int hideDepth_ = 0;
};

} // namespace wrenfold::platform
