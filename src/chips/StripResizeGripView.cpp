#include "chips/StripResizeGripView.h"

namespace wrenfold {

void StripResizeGripController::finishActiveDrag() {
    if (const auto grip = view.lock()) {
        grip->finishActiveDrag();
    }
}

void StripResizeGripView::attach(const std::shared_ptr<StripResizeGripController>& controller) {
    controller_ = controller;
    if (controller) {
        controller->view = weak_from_this();
    }
}

void StripResizeGripView::detach() {
    finishActiveDrag();
    if (const auto controller = controller_.lock(); controller && controller->view.lock().get() == this) {
        controller->view.reset();
    }
    onEvent = nullptr;
}

bool StripResizeGripView::claims(MouseEventType type, bool control) const {
    return type == MouseEventType::leftDown && !control && shouldClaim &&
           shouldClaim(services_.mouseLocation());
}

void StripResizeGripView::mouseDown() {
    if (dragActive_) {
        return;
    }
    dragActive_ = true;
    send(StripResizeGripEvent::Kind::began, services_.mouseLocation());
}

void StripResizeGripView::mouseDragged() {
    if (dragActive_) {
        send(StripResizeGripEvent::Kind::changed, services_.mouseLocation());
    }
}

void StripResizeGripView::finishActiveDrag() {
    if (!dragActive_) {
        return;
    }
    dragActive_ = false;
    send(StripResizeGripEvent::Kind::ended, std::nullopt);
    const auto point = services_.mouseLocation();
    const auto rect = services_.visibleScreenRect();
    const bool inside = rect && point.x >= rect->origin.x && point.x < rect->origin.x + rect->size.width &&
                        point.y >= rect->origin.y && point.y < rect->origin.y + rect->size.height;
    send(StripResizeGripEvent::Kind::hover,
         inside && shouldClaim && shouldClaim(point) ? std::optional(point) : std::nullopt);
}

void StripResizeGripView::send(StripResizeGripEvent::Kind kind,
                               std::optional<platform::Point> pointer) const {
    if (onEvent) {
        onEvent(StripResizeGripEvent{kind, pointer, {}});
    }
}

} // namespace wrenfold
