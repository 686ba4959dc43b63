#pragma once

#include "platform/Geometry.h"

#include <QObject>
#include <QPointF>

#include <functional>
#include <optional>
#include <string>

namespace wrenfold {

class DragController;
class DrawerView;

// Connects the drawer panel's grid to the shared drag controller: a cell dragged past 8 pt becomes a drawer
// icon drag, a strip or messaging chip dragged over the plate becomes a drawer member while it stays there,
// and the dragged application's cell is reported as the landing anchor. Installed as the view's event filter;
// mouse points are in the view's coordinates. Main thread only.
class DrawerDragBridge final : public QObject {
public:
    static constexpr double kDragThreshold = 8;
    // How far outside the plate a converted chip may stray before it leaves the drawer again.
    static constexpr double kLeaveMargin = 8;

    // `viewOnScreen` gives where the view lies on screen (screen coordinates); none while it is not shown.
    DrawerDragBridge(DrawerView& view, DragController& drag,
                     std::function<std::optional<platform::Rect>()> viewOnScreen);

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
    void reportLandingAnchor();

    DrawerView& view_;
    DragController& drag_;
    std::function<std::optional<platform::Rect>()> viewOnScreen_;
    std::optional<std::string> pressedCell_;
    QPointF pressOrigin_;
};

} // namespace wrenfold
