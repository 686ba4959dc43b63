#pragma once

#include "platform/Geometry.h"

#include <QObject>
#include <QPointF>

#include <functional>
#include <optional>
#include <string>

namespace wrenfold {

class DragController;
class DrawerApps;
class DrawerView;
struct CarrierSnapshot;

// Connects the drawer panel's grid to the shared drag controller: a cell dragged past 8 pt becomes a drawer
// icon drag whose slot stays empty until it lands, and reorders the drawer over the other cells; a strip or
// messaging chip dragged onto the plate becomes a drawer member while it stays there, wearing the cell's
// look; the dragged application's cell is reported as the landing anchor. Installed as the view's event
// filter; mouse points are in the view's coordinates. Main thread only.
class DrawerDragBridge final : public QObject {
public:
    static constexpr double kDragThreshold = 8;

    // `viewOnScreen` gives where the view lies on screen (screen coordinates); none while it is not shown.
    // With `pressDown` the lifted image starts at the pressed cell's scale, as the cell looks then.
    DrawerDragBridge(DrawerView& view, DrawerApps& apps, DragController& drag,
                     std::function<std::optional<platform::Rect>()> viewOnScreen, bool pressDown);

    void pointerPressed(QPointF point);
    // True while the view's own handling of the mouse is taken over by a drag.
    bool pointerMoved(QPointF point);
    bool pointerReleased(QPointF point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<platform::Point> toScreen(QPointF point) const;
    std::optional<platform::Rect> toScreen(const QRectF& rect) const;
    void followPointer(platform::Point screenPoint);
    void updateConversion(platform::Point screenPoint);
    void syncConvertedCarrier();
    void reorderDuringDrag(platform::Point screenPoint);
    void reportLandingAnchor();
    void landExternalDrop(const std::string& bundleID, QPointF point);
    void dragChanged();
    void drawerIDsChanged();
    std::optional<CarrierSnapshot> cellSnapshot(const std::string& bundleID) const;

    DrawerView& view_;
    DrawerApps& apps_;
    DragController& drag_;
    std::function<std::optional<platform::Rect>()> viewOnScreen_;
    std::optional<std::string> pressedCell_;
    // This press became a drag: its release is no click, even when the drag already ended elsewhere.
    bool pressBecameDrag_ = false;
    // The dragged chip that wears its drawer cell's look while converted into the drawer.
    std::optional<std::string> convertedCarrierID_;
    QPointF pressOrigin_;
    double liftScale_ = 1;
};

} // namespace wrenfold
