#include "stacks/StackPopupPlacement.h"

#include <algorithm>

namespace wrenfold::stackplacement {

using platform::Rect;

double usableTop(const platform::Screen& screen) {
    return std::min(screen.frame.maxY() - screen.safeAreaTopInset, screen.visibleFrame.maxY());
}

StackGridLayout::Limits gridLimits(const platform::Screen& screen, const Rect& anchor) {
    const double plateBottom = anchor.maxY() + kArrowGap + kArrowStrip;
    const double available = usableTop(screen) - kTopClearance - plateBottom;
    return StackGridLayout::Limits::stack(screen.frame.width(), screen.frame.height(), available);
}

Rect gridFrame(const platform::Screen& screen, const Rect& anchor, platform::Size size) {
    const Rect& f = screen.frame;
    const double c = anchor.midX();
    const double leftMargin = std::clamp(c - f.minX() - kArrowReach, 4.0, 31.0);
    const double rightMargin = std::clamp(f.maxX() - c - kArrowReach, 4.0, 31.0);
    const double y = anchor.maxY() + kArrowGap - kPlateMargin;
    const double lo = f.minX() + leftMargin - kPlateMargin;
    const double hi = f.maxX() - rightMargin + kPlateMargin - size.width;
    // A screen too narrow for the pop-up centres it and lets it pass the sides.
    const double x = hi >= lo ? std::min(std::max(c - size.width / 2, lo), hi) : f.midX() - size.width / 2;
    const double height =
        std::min(size.height, std::max(kMinimumPanelHeight, usableTop(screen) + kPlateMargin - y));
    return {x, y, size.width, height};
}

} // namespace wrenfold::stackplacement
