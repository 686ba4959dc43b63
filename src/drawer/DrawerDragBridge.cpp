#include "drawer/DrawerDragBridge.h"

#include "dragdrop/DragController.h"
#include "drawer/DrawerView.h"

#include <QMouseEvent>
#include <QPixmap>

#include <cmath>

namespace wrenfold {

DrawerDragBridge::DrawerDragBridge(DrawerView& view, DragController& drag,
                                   std::function<std::optional<platform::Rect>()> viewOnScreen)
    : QObject(&view), view_(view), drag_(drag), viewOnScreen_(std::move(viewOnScreen)) {
    view.installEventFilter(this);
    connect(&drag, &DragController::pointerMoved, this, [this](platform::Point p) { followPointer(p); });
    // New cells (a converted chip joining the grid) move the landing place.
    connect(&drag, &DragController::changed, this, [this] { reportLandingAnchor(); });
}

std::optional<platform::Point> DrawerDragBridge::toScreen(QPointF point) const {
    const auto view = viewOnScreen_ ? viewOnScreen_() : std::nullopt;
    if (!view)
        return std::nullopt;
    return platform::Point{view->minX() + point.x(), view->maxY() - point.y()};
}

std::optional<platform::Rect> DrawerDragBridge::toScreen(const QRectF& rect) const {
    const auto view = viewOnScreen_ ? viewOnScreen_() : std::nullopt;
    if (!view)
        return std::nullopt;
    return platform::Rect(view->minX() + rect.left(), view->maxY() - rect.bottom(), rect.width(),
                          rect.height());
}

void DrawerDragBridge::pointerPressed(QPointF point) {
    pressedCell_ = view_.cellAt(point);
    pressOrigin_ = point;
}

bool DrawerDragBridge::pointerMoved(QPointF point) {
    const auto screen = toScreen(point);
    if (drag_.draggingPayload()) {
        if (screen)
            drag_.handlePointerMove(*screen);
        return true;
    }
    if (!pressedCell_ || !screen ||
        std::hypot(point.x() - pressOrigin_.x(), point.y() - pressOrigin_.y()) < kDragThreshold)
        return false;
    const std::string bundleID = *std::exchange(pressedCell_, std::nullopt);
    const auto cell = view_.cellFrames().find(bundleID);
    if (cell == view_.cellFrames().end())
        return false;
    const auto cellOnScreen = toScreen(cell->second);
    if (!cellOnScreen)
        return false;
    const QRectF frame = cell->second;
    const auto snapshot = [this, frame]() -> std::optional<CarrierSnapshot> {
        const QPixmap pixels = view_.grab(frame.toAlignedRect());
        if (pixels.isNull())
            return std::nullopt;
        return CarrierSnapshot{pixels.toImage(), pixels.devicePixelRatio(), {frame.width(), frame.height()}};
    };
    const DragPayload payload{DragSource::drawer,         bundleID, bundleID, std::nullopt,
                              DragVisualKind::drawerIcon, true};
    drag_.beginDrag(payload, std::nullopt, snapshot, *screen,
                    {cellOnScreen->midX() - screen->x, screen->y - cellOnScreen->midY()}, *cellOnScreen);
    drag_.handlePointerMove(*screen);
    return drag_.draggingPayload().has_value();
}

bool DrawerDragBridge::pointerReleased(QPointF) {
    pressedCell_.reset();
    if (!drag_.draggingPayload())
        return false;
    drag_.endDrag();
    return true;
}

bool DrawerDragBridge::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &view_)
        return false;
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton)
            pointerPressed(mouse->position());
        return false;
    case QEvent::MouseMove:
        return (mouse->buttons() & Qt::LeftButton) && pointerMoved(mouse->position());
    case QEvent::MouseButtonRelease:
        return mouse->button() == Qt::LeftButton && pointerReleased(mouse->position());
    default:
        return false;
    }
}

void DrawerDragBridge::followPointer(platform::Point screenPoint) {
    const auto& payload = drag_.draggingPayload();
    if (!payload)
        return;
    const auto plate = view_.isVisible() ? toScreen(view_.plateRect()) : std::nullopt;
    const bool overPlate = plate && plate->contains(screenPoint);
    const auto& conversion = drag_.conversion();
    if (!conversion && overPlate && payload->canExternalDrop) {
        if (payload->source == DragSource::strip)
            drag_.convertStripDragToDrawer();
        else if (payload->source == DragSource::messaging)
            drag_.convertMessagingDragToDrawer();
    } else if (conversion && payload->source == DragSource::drawer &&
               (std::holds_alternative<DragController::StripToDrawer>(*conversion) ||
                std::holds_alternative<DragController::MessagingToDrawer>(*conversion)) &&
               !(plate && plate->insetBy(-kLeaveMargin, -kLeaveMargin).contains(screenPoint))) {
        drag_.revertStripToDrawer();
        drag_.revertMessagingToDrawer();
        // Back over the strip, the chip's gap opens again.
        if (const auto& surface = drag_.activeStripSurfaceID())
            drag_.expandStripSlot(*surface);
    }
    reportLandingAnchor();
}

void DrawerDragBridge::reportLandingAnchor() {
    const auto payload = drag_.inFlightPayload();
    if (!payload)
        return;
    std::optional<platform::Rect> anchor;
    if (payload->source == DragSource::drawer && !drag_.drawerToStripBundleID() && view_.isVisible()) {
        if (const auto cell = view_.cellFrames().find(payload->bundleID); cell != view_.cellFrames().end())
            anchor = toScreen(cell->second);
    }
    drag_.setLandingAnchor(DragController::LandingAnchorOwner::drawer, anchor);
}

} // namespace wrenfold
