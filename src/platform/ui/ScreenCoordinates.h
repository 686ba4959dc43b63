#pragma once

#include "platform/Geometry.h"

#include <QPointF>
#include <QRect>
#include <QRectF>

namespace wrenfold::platform::ui {

// The one place where coordinates change systems.
// - Screen coordinates: points, origin at the bottom left of the primary display, y up; screens, panel
//   frames and pointer locations are kept in them.
// - Window-server coordinates: origin at the top left of the primary display, y down; window frames and
//   display frames of the window server. A rectangle converts as y' = H − maxY with H the primary display's
//   maxY in screen coordinates (its height), a point as y' = H − y.
// - Qt's global coordinates are the window server's here: the primary display sits at Qt's origin and Qt's
//   device-independent pixels are points.
// - A view's top-down local space (origin at its top left, y down), such as the strip's: a local rectangle
//   maps into the view's screen rectangle R as (minX(R) + minX(r), maxY(R) − maxY(r)).
class ScreenCoordinates {
public:
    explicit ScreenCoordinates(double primaryScreenMaxY) : primaryMaxY_(primaryScreenMaxY) {}

    double primaryScreenMaxY() const { return primaryMaxY_; }

    // Screen ↔ window server; the same flip both ways.
    Rect toWindowServer(const Rect& screen) const { return flipped(screen); }
    Rect fromWindowServer(const Rect& windowServer) const { return flipped(windowServer); }
    Point toWindowServer(Point screen) const { return {screen.x, primaryMaxY_ - screen.y}; }
    Point fromWindowServer(Point windowServer) const {
        return {windowServer.x, primaryMaxY_ - windowServer.y};
    }

    // Screen ↔ Qt's global coordinates.
    QRectF toQt(const Rect& screen) const;
    // The device-pixel-aligned frame a top-level window takes: edges are rounded, not the size, so two
    // abutting rectangles stay abutting.
    QRect toQtAligned(const Rect& screen) const;
    Rect fromQt(const QRectF& qt) const;
    QPointF toQt(Point screen) const;
    Point fromQt(const QPointF& qt) const;

    // A rectangle in a view's top-down local space ↔ screen coordinates, given the view's screen rectangle.
    static Rect localToScreen(const Rect& local, const Rect& viewOnScreen);
    static Rect screenToLocal(const Rect& screen, const Rect& viewOnScreen);

private:
    Rect flipped(const Rect& r) const {
        return Rect(r.minX(), primaryMaxY_ - r.maxY(), r.width(), r.height());
    }

    double primaryMaxY_;
};

} // namespace wrenfold::platform::ui
