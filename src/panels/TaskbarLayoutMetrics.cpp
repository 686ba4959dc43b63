#include "panels/TaskbarLayoutMetrics.h"

#include <algorithm>

namespace wrenfold::taskbarframes {

using platform::Rect;

Rect initialDockPanel(const Rect& screenFrame, const TaskbarLayoutMetrics& metrics) {
    return Rect(screenFrame.minX(), screenFrame.minY() + metrics.bottomGap - metrics.panelPadding,
                screenFrame.width(), metrics.panelHeight);
}

Rect dockPanel(const Rect& screenFrame, const TaskbarLayoutMetrics& m, double desiredWidth) {
    const double capsuleSpan = m.capsuleGap + m.capsuleSize;
    const double available = screenFrame.width() - 2 * m.sideMargin - capsuleSpan;
    const double strip = std::max(m.minimumStripWidth, std::min(available, desiredWidth));
    const double x = (screenFrame.width() - (capsuleSpan + strip)) / 2 + screenFrame.minX() - m.panelPadding;
    return Rect(x, screenFrame.minY() + m.bottomGap - m.panelPadding, strip + 2 * m.panelPadding,
                m.panelHeight);
}

Rect capsulePanel(const Rect& screenFrame, const TaskbarLayoutMetrics& m, const Rect& dock) {
    const double p = m.panelPadding;
    const double s = m.capsuleSize;
    const double vx = std::max(screenFrame.minX(), dock.maxX() - p + m.capsuleGap);
    const double vy = std::max(screenFrame.minY(), dock.minY() + p + (m.stripHeight - s) / 2);
    return Rect(std::min(screenFrame.maxX() - s, vx) - p, std::min(screenFrame.maxY() - s, vy) - p, s + 2 * p,
                s + 2 * p);
}

Rect glassBand(const Rect& dock, const TaskbarLayoutMetrics& m) {
    return dock.insetBy(m.panelPadding, m.panelPadding);
}

} // namespace wrenfold::taskbarframes
