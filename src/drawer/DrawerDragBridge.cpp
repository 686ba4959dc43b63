#include "drawer/DrawerDragBridge.h"

#include "dragdrop/DragController.h"
#include "drawer/DrawerApps.h"
#include "drawer/DrawerView.h"
#include "stacks/StackPopupBackdrop.h"
#include "stores/DrawerOrderStore.h"

#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace wrenfold {

namespace {
bool isIntoDrawer(const std::optional<DragController::CrossPanelConversion>& conversion) {
    return conversion && (std::holds_alternative<DragController::StripToDrawer>(*conversion) ||
                          std::holds_alternative<DragController::MessagingToDrawer>(*conversion));
}
} // namespace

DrawerDragBridge::DrawerDragBridge(DrawerView& view, DrawerApps& apps, DragController& drag,
                                   std::function<std::optional<platform::Rect>()> viewOnScreen,
                                   bool pressDown)
    : QObject(&view), view_(view), apps_(apps), drag_(drag), viewOnScreen_(std::move(viewOnScreen)),
      liftScale_(pressDown ? DragController::kPressedScale : 1) {
    view.installEventFilter(this);
    view.setExternalLanding(
        [this](const std::string& bundleID, QPointF point) { landExternalDrop(bundleID, point); });
    connect(&drag, &DragController::pointerMoved, this, [this](platform::Point p) { followPointer(p); });
    connect(&drag, &DragController::changed, this, [this] { dragChanged(); });
    connect(&drag, &DragController::carrierClicked, this, [this](const DragPayload& payload) {
        if (payload.source == DragSource::drawer)
            view_.clickCell(payload.bundleID);
    });
    // Connected after the view's own relayout, so the cells are current.
    connect(&apps, &DrawerApps::changed, this, [this] {
        drawerIDsChanged();
        reportLandingAnchor();
    });
    dragChanged();
}

std::optional<platform::Point> DrawerDragBridge::toScreen(QPointF point) const {
    const auto view = viewOnScreen_ ? viewOnScreen_() : std::nullopt;
    if (!view)
        return std::nullopt;
    // The grid stands, scrolled, in the chrome on the panel.
    const QPointF inPanel = view_.mapTo(view_.window(), point);
    return platform::Point{view->minX() + inPanel.x(), view->maxY() - inPanel.y()};
}

std::optional<platform::Rect> DrawerDragBridge::toScreen(const QRectF& rect) const {
    const auto bottomLeft = toScreen(rect.bottomLeft());
    if (!bottomLeft)
        return std::nullopt;
    return platform::Rect(bottomLeft->x, bottomLeft->y, rect.width(), rect.height());
}

std::optional<CarrierSnapshot> DrawerDragBridge::cellSnapshot(const std::string& bundleID) const {
    const auto cell = view_.cellFrames().find(bundleID);
    if (cell == view_.cellFrames().end())
        return std::nullopt;
    // The dragged cell's slot is empty on screen; its image is drawn for the carrier alone.
    const auto hidden = view_.hiddenCell();
    view_.setHiddenCell(std::nullopt);
    const QPixmap pixels = view_.grab(cell->second.toAlignedRect());
    view_.setHiddenCell(hidden);
    if (pixels.isNull())
        return std::nullopt;
    const platform::Size size{cell->second.width(), cell->second.height()};
    return CarrierSnapshot{pixels.toImage(), pixels.devicePixelRatio(), size, size};
}

void DrawerDragBridge::pointerPressed(QPointF point) {
    pressedCell_ = view_.cellAt(point);
    pressOrigin_ = point;
    if (!pressedCell_)
        return;
    if (const auto cell = view_.cellFrames().find(*pressedCell_); cell != view_.cellFrames().end()) {
        if (const auto onScreen = toScreen(cell->second))
            drag_.prepareCandidate(
                *pressedCell_, [this, id = *pressedCell_] { return cellSnapshot(id); }, *onScreen);
    }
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
    const DragPayload payload{DragSource::drawer,         bundleID, bundleID, std::nullopt,
                              DragVisualKind::drawerIcon, true};
    drag_.beginDrag(
        payload, std::nullopt, [this, bundleID] { return cellSnapshot(bundleID); }, *screen,
        {cellOnScreen->midX() - screen->x, screen->y - cellOnScreen->midY()}, *cellOnScreen, liftScale_);
    drag_.handlePointerMove(*screen);
    pressBecameDrag_ = drag_.draggingPayload().has_value();
    return pressBecameDrag_;
}

bool DrawerDragBridge::pointerReleased(QPointF) {
    const auto pressed = std::exchange(pressedCell_, std::nullopt);
    const bool wasDrag = std::exchange(pressBecameDrag_, false);
    if (drag_.draggingPayload()) {
        drag_.endDrag();
        return true;
    }
    if (!wasDrag && pressed)
        drag_.discardCandidate(*pressed);
    return wasDrag;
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
    updateConversion(screenPoint);
    reorderDuringDrag(screenPoint);
    reportLandingAnchor();
}

// A wider band to leave than to enter, so a chip at the plate's edge does not flip in and out.
void DrawerDragBridge::updateConversion(platform::Point p) {
    const auto& payload = drag_.draggingPayload();
    const auto view = view_.isVisible() && viewOnScreen_ ? viewOnScreen_() : std::nullopt;
    if (!payload || !view)
        return;
    const platform::Rect z = view->insetBy(StackPopupBackdrop::kMargin, StackPopupBackdrop::kMargin);
    const bool inside = z.minX() - 8 <= p.x && p.x <= z.maxX() + 8 && p.y >= z.minY() - 3;
    const bool far = p.x < z.minX() - 20 || p.x > z.maxX() + 20 || p.y < z.minY() - 23;
    if (payload->canExternalDrop && inside) {
        if (payload->source == DragSource::strip)
            drag_.convertStripDragToDrawer();
        else if (payload->source == DragSource::messaging)
            drag_.convertMessagingDragToDrawer();
    } else if (far && isIntoDrawer(drag_.conversion())) {
        drag_.revertStripToDrawer();
        drag_.revertMessagingToDrawer();
        // Back over the strip, the chip's gap opens again.
        if (const auto& surface = drag_.activeStripSurfaceID())
            drag_.expandStripSlot(*surface);
    }
    syncConvertedCarrier();
}

void DrawerDragBridge::syncConvertedCarrier() {
    const auto& payload = drag_.draggingPayload();
    if (isIntoDrawer(drag_.conversion())) {
        if (!payload || payload->source != DragSource::drawer || convertedCarrierID_ == payload->id)
            return;
        convertedCarrierID_ = payload->id;
        drag_.replaceCarrierSnapshot(cellSnapshot(payload->bundleID));
    } else if (convertedCarrierID_) {
        convertedCarrierID_.reset();
        drag_.replaceCarrierSnapshot(std::nullopt);
    }
}

void DrawerDragBridge::reorderDuringDrag(platform::Point screenPoint) {
    const auto& payload = drag_.draggingPayload();
    const auto view = view_.isVisible() && viewOnScreen_ ? viewOnScreen_() : std::nullopt;
    if (!payload || payload->source != DragSource::drawer || drag_.isOverDropZone() || !view)
        return;
    const QPointF point =
        view_.mapFrom(view_.window(), QPointF(screenPoint.x - view->minX(), view->maxY() - screenPoint.y));
    for (const auto& id : view_.drawerIDs()) {
        const auto cell = view_.cellFrames().find(id);
        if (id == payload->id || cell == view_.cellFrames().end() || !cell->second.contains(point))
            continue;
        apps_.stores().order.move(payload->id, id, cell->second.center().x() < point.x());
        return;
    }
}

void DrawerDragBridge::reportLandingAnchor() {
    const auto payload = drag_.inFlightPayload();
    if (!payload || !view_.isVisible())
        return;
    std::optional<platform::Rect> anchor;
    if (payload->source == DragSource::drawer && !drag_.drawerToStripBundleID()) {
        if (const auto cell = view_.cellFrames().find(payload->id); cell != view_.cellFrames().end())
            anchor = toScreen(cell->second);
    }
    drag_.setLandingAnchor(DragController::LandingAnchorOwner::drawer, anchor);
}

// An application dropped from another program flies from the drop point into the slot its ghost cell keeps.
void DrawerDragBridge::landExternalDrop(const std::string& bundleID, QPointF point) {
    const auto& cell = StackPlateMetrics::drawer().cell;
    const auto dropRect = toScreen(QRectF(point.x() - cell.cellWidth / 2, point.y() - cell.cellHeight / 2,
                                          cell.cellWidth, cell.cellHeight));
    if (!dropRect)
        return;
    const DragPayload payload{.source = DragSource::drawer,
                              .id = bundleID,
                              .bundleID = bundleID,
                              .item = std::nullopt,
                              .visualKind = DragVisualKind::drawerIcon,
                              .canExternalDrop = true};
    drag_.landExternalDrop(
        payload, DragController::Landing::Kind::returnToSlot,
        [this, bundleID,
         size = platform::Size{cell.cellWidth, cell.cellHeight}]() -> std::optional<CarrierSnapshot> {
            QImage image = view_.cellImage(bundleID);
            const double ratio = image.devicePixelRatio();
            return CarrierSnapshot{std::move(image), ratio, size, size};
        },
        *dropRect);
    reportLandingAnchor();
}

void DrawerDragBridge::dragChanged() {
    const auto hidden = drag_.slotHiddenPayload();
    view_.setHiddenCell(hidden && hidden->source == DragSource::drawer ? std::optional(hidden->id)
                                                                       : std::nullopt);
    if (!drag_.draggingPayload())
        convertedCarrierID_.reset();
    reportLandingAnchor();
}

// A dragged application that leaves the drawer's list (it quit and is not kept) ends its drag.
void DrawerDragBridge::drawerIDsChanged() {
    const auto& payload = drag_.draggingPayload();
    if (!payload || payload->source != DragSource::drawer)
        return;
    if (drag_.conversion() && !drag_.drawerToStripBundleID())
        return;
    if (drag_.drawerToStripBundleID())
        return; // it left the drawer for the strip on purpose
    const auto ids = view_.drawerIDs();
    if (std::ranges::find(ids, payload->id) == ids.end())
        drag_.revertConversion();
}

} // namespace wrenfold
