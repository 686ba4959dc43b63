#include "platform/ui/ScreenCoordinates.h"

#include <cmath>

namespace wrenfold::platform::ui {

QRectF ScreenCoordinates::toQt(const Rect& screen) const {
    const Rect ws = toWindowServer(screen);
    return QRectF(ws.origin.x, ws.origin.y, ws.size.width, ws.size.height);
}

QRect ScreenCoordinates::toQtAligned(const Rect& screen) const {
    const Rect ws = toWindowServer(screen);
    const int left = static_cast<int>(std::lround(ws.minX()));
    const int top = static_cast<int>(std::lround(ws.minY()));
    const int right = static_cast<int>(std::lround(ws.maxX()));
    const int bottom = static_cast<int>(std::lround(ws.maxY()));
    return QRect(left, top, right - left, bottom - top);
}

Rect ScreenCoordinates::fromQt(const QRectF& qt) const {
    const QRectF n = qt.normalized();
    return fromWindowServer(Rect(n.x(), n.y(), n.width(), n.height()));
}

QPointF ScreenCoordinates::toQt(Point screen) const {
    const Point ws = toWindowServer(screen);
    return QPointF(ws.x, ws.y);
}

Point ScreenCoordinates::fromQt(const QPointF& qt) const {
    return fromWindowServer(Point{qt.x(), qt.y()});
}

Rect ScreenCoordinates::localToScreen(const Rect& local, const Rect& viewOnScreen) {
    return Rect(viewOnScreen.minX() + local.minX(), viewOnScreen.maxY() - local.maxY(), local.width(),
                local.height());
}

Rect ScreenCoordinates::screenToLocal(const Rect& screen, const Rect& viewOnScreen) {
    return Rect(screen.minX() - viewOnScreen.minX(), viewOnScreen.maxY() - screen.maxY(), screen.width(),
                screen.height());
}

} // namespace wrenfold::platform::ui
