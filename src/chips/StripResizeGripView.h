#pragma once

#include "platform/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace wrenfold {

// What the strip's resize grip tells the panel, which owns the height.
struct StripResizeGripEvent {
    enum class Kind { pointerEnteredBar, hover, began, changed, ended };
    Kind kind = Kind::hover;
    // began and changed: the pointer; hover: the pointer while still over the grip zone, else nothing.
    std::optional<platform::Point> pointer;
    // pointerEnteredBar: whether a screen point is in the bar's content and in the grip zone.
    std::function<std::pair<bool, bool>(platform::Point)> hitTest;
};

// The start of a height drag, kept by the panel while the drag lasts.
struct VuzeHeightDragSession {
    double startHeight = 0;
    double startPointerY = 0;
    bool operator==(const VuzeHeightDragSession&) const = default;
};

class StripResizeGripView;

// Lets the panel end a drag in progress when it hides or tears down the strip.
class StripResizeGripController {
public:
    std::weak_ptr<StripResizeGripView> view;
    void finishActiveDrag();
};

// Turns a left mouse-down in the grip zone and the drag after it into resize events for the panel; every
// other mouse event (a click on a chip, a Control-click) passes through. Points are screen coordinates.
// Main thread.
class StripResizeGripView : public std::enable_shared_from_this<StripResizeGripView> {
public:
    struct Services {
        std::function<platform::Point()> mouseLocation;
        // The grip's area on screen; nothing while its window is hidden or gone.
        std::function<std::optional<platform::Rect>()> visibleScreenRect;
    };
    enum class MouseEventType { leftDown, other };

    explicit StripResizeGripView(Services services) : services_(std::move(services)) {}

    std::function<bool(platform::Point)> shouldClaim;
    std::function<void(const StripResizeGripEvent&)> onEvent;

    // The host's configuration: the controller then refers to this view.
    void attach(const std::shared_ptr<StripResizeGripController>& controller);
    // The host's removal (or the view leaving its window): any drag ends.
    void detach();

    bool claims(MouseEventType type, bool control) const;
    void mouseDown();
    void mouseDragged();
    void mouseUp() { finishActiveDrag(); }
    // Sends ended, then where the pointer stopped as a hover; nothing without a drag.
    void finishActiveDrag();
    bool isDragActive() const { return dragActive_; }

private:
    void send(StripResizeGripEvent::Kind kind, std::optional<platform::Point> pointer) const;

    Services services_;
    std::weak_ptr<StripResizeGripController> controller_;
    bool dragActive_ = false;
};

} // namespace wrenfold
