#include "stacks/PopupFrameTween.h"

#include <algorithm>

namespace wrenfold {

using platform::Rect;

std::optional<PopupFrameTween> PopupFrameTween::begin(const Request& request) {
    if (request.start == request.target || !(request.duration > 0))
        return std::nullopt;
    return PopupFrameTween(request);
}

PopupFrameTween::PopupFrameTween(const Request& request) : request_(request) {
    const Rect plate = request.start.insetBy(kPanelMargin, kPanelMargin);
    const Rect& screen = request.screen;
    const Rect& anchor = request.anchor;
    startLeft_ = std::clamp(plate.minX() - screen.minX(), 0.0, 31.0);
    startRight_ = std::clamp(screen.maxX() - plate.maxX(), 0.0, 31.0);
    // The margins the placement keeps beside the plate for this chip.
    targetLeft_ = std::clamp(anchor.midX() - screen.minX() - 42, 4.0, 31.0);
    targetRight_ = std::clamp(screen.maxX() - anchor.midX() - 42, 4.0, 31.0);
}

double PopupFrameTween::progress(double now) const {
    return std::clamp((now - request_.startTime) / request_.duration, 0.0, 1.0);
}

Rect PopupFrameTween::frameAt(double now) const {
    const double p = progress(now);
    if (p >= 1)
        return request_.target;
    const double v = request_.curve.progress(p);
    const auto lerp = [v](double a, double b) { return a + (b - a) * v; };
    const Rect& start = request_.start;
    const Rect& target = request_.target;
    const Rect& screen = request_.screen;
    const double width = lerp(start.width(), target.width());
    const double height = lerp(start.height(), target.height());
    const double y = lerp(start.minY(), request_.anchor.maxY() + 3 - kPanelMargin);
    const double lo = screen.minX() + lerp(startLeft_, targetLeft_) - kPanelMargin;
    const double hi = screen.maxX() - lerp(startRight_, targetRight_) + kPanelMargin - width;
    // On a screen too narrow for both margins the pop-up stays centred.
    const double x = hi >= lo
                         ? std::min(std::max(lerp(start.midX(), request_.anchor.midX()) - width / 2, lo), hi)
                         : screen.midX() - width / 2;
    return Rect(x, y, width, height);
}

} // namespace wrenfold
