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

Rect drawerPanel(const Rect& screen, const Rect& visible, double safeAreaTopInset, const Rect& capsule,
                 platform::Size drawerSize) {
    constexpr double kMargin = 40;
    const Rect c = capsule.insetBy(20, 20);
    const double cx = c.midX();
    const auto room = [](double r) { return std::clamp(r, 4.0, 31.0); };
    const double leftRoom = room(cx - screen.minX() - 42);
    const double rightRoom = room(screen.maxX() - cx - 42);
    const double minXAllowed = screen.minX() + leftRoom - kMargin;
    const double maxXAllowed = screen.maxX() - rightRoom + kMargin - drawerSize.width;
    const double x = minXAllowed <= maxXAllowed
                         ? std::min(std::max(cx - drawerSize.width / 2, minXAllowed), maxXAllowed)
                         : screen.midX() - drawerSize.width / 2;
    const double y = c.maxY() + 3 - kMargin;
    const double top = std::min(screen.maxY() - safeAreaTopInset, visible.maxY());
    const double height = std::min(std::max(top + kMargin - y, 120.0), drawerSize.height);
    return Rect(x, y, drawerSize.width, height);
}

} // namespace wrenfold::taskbarframes
