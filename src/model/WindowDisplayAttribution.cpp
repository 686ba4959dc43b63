#include "model/WindowDisplayAttribution.h"

#include <algorithm>
#include <cmath>

namespace wrenfold {

namespace {

bool isUsable(const platform::Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height) && r.size.width > 0 && r.size.height > 0;
}

double area(const platform::Rect& r) {
    return r.width() * r.height();
}

} // namespace

std::optional<std::size_t>
WindowDisplayAttribution::bestOverlapIndex(const platform::Rect& window,
                                           const std::vector<platform::Rect>& frames) {
    if (!isUsable(window))
        return std::nullopt;
    const double half = area(window) / 2;
    std::optional<std::size_t> best;
    double bestArea = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!isUsable(frames[i]) || !frames[i].intersects(window))
            continue;
        const double overlap = area(frames[i].intersection(window));
        if (overlap <= 0)
            continue;
        if (overlap >= half)
            return i;
        if (overlap > bestArea) {
            best = i;
            bestArea = overlap;
        }
    }
    return best;
}

std::optional<platform::InternedText>
WindowDisplayAttribution::Table::displayUUID(const std::optional<platform::Rect>& windowFrame) const {
    if (!windowFrame)
        return std::nullopt;
    std::vector<platform::Rect> frames;
    frames.reserve(displays.size());
    for (const auto& display : displays)
        frames.push_back(display.cgFrame);
    const auto index = bestOverlapIndex(*windowFrame, frames);
    if (!index)
        return std::nullopt;
    return displays[*index].uuid;
}

std::set<std::string> WindowDisplayAttribution::Table::displayUUIDSet() const {
    std::set<std::string> uuids;
    for (const auto& display : displays)
        uuids.insert(display.uuid);
    return uuids;
}

platform::Rect WindowDisplayAttribution::relocate(const platform::Rect& frame,
                                                  const std::optional<Display>& source,
                                                  const Display& target) {
    const platform::Rect& visible = target.visibleCGFrame;
    const double width = std::min(frame.width(), visible.width());
    const double height = std::min(frame.height(), visible.height());
    double x = visible.midX() - width / 2;
    double y = visible.midY() - height / 2;
    if (source) {
        x = frame.minX() - source->visibleCGFrame.minX() + visible.minX();
        y = frame.minY() - source->visibleCGFrame.minY() + visible.minY();
    }
    // Clamped with min last, so a window as large as the visible frame sits at its origin.
    x = std::min(std::max(x, visible.minX()), visible.maxX() - width);
    y = std::min(std::max(y, visible.minY()), visible.maxY() - height);
    return platform::Rect(std::round(x), std::round(y), width, height);
}

} // namespace wrenfold
