#include "strip/StripGapGeometry.h"

#include <algorithm>

namespace wrenfold::stripgap {

namespace {

std::vector<platform::Rect> sortedByMinX(std::vector<platform::Rect> frames) {
    std::ranges::stable_sort(frames, {}, &platform::Rect::minX);
    return frames;
}

} // namespace

bool hasWideChipGap(const std::vector<platform::Rect>& frames, double minGap) {
    const auto sorted = sortedByMinX(frames);
    if (sorted.size() < 2) {
        return false;
    }
    double right = sorted.front().maxX();
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (sorted[i].minX() - right >= minGap) {
            return true;
        }
        right = std::max(right, sorted[i].maxX());
    }
    return false;
}

bool isPointInStripGap(platform::Point point, const platform::Rect& stripRect,
                       const std::vector<platform::Rect>& frames, double minGap) {
    if (!stripRect.contains(point) ||
        std::ranges::any_of(frames, [&](const auto& frame) { return frame.contains(point); })) {
        return false;
    }
    const auto sorted = sortedByMinX(frames);
    if (sorted.empty()) {
        return false;
    }
    if (point.x < sorted.front().minX() || point.x > sorted.back().maxX()) {
        return true;
    }
    double right = sorted.front().maxX();
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (sorted[i].minX() > point.x) {
            return sorted[i].minX() - right >= minGap && point.x >= right;
        }
        right = std::max(right, sorted[i].maxX());
    }
    return false;
}

bool isPointInStripGap(platform::Point point, const platform::Rect& stripRect,
                       const std::vector<platform::Rect>& frames, double minGap, double edgeSlop) {
    if (!isPointInStripGap(point, stripRect, frames, minGap)) {
        return false;
    }
    const double x = point.x;
    if (std::ranges::any_of(
            frames, [&](const auto& f) { return f.minX() - edgeSlop < x && x < f.maxX() + edgeSlop; })) {
        return false;
    }
    if (std::ranges::none_of(frames, [&](const auto& f) { return f.minX() <= x; })) {
        return !hasWideChipGap(frames, minGap); // left of every chip
    }
    if (std::ranges::any_of(frames, [&](const auto& f) { return f.maxX() >= x; })) {
        return true; // between chips
    }
    return !hasWideChipGap(frames, minGap); // right of every chip
}

std::optional<std::size_t> hitTestChipFrame(platform::Point point, std::span<const ChipFrame> chips,
                                            double horizontalSlop) {
    std::optional<std::size_t> best;
    double bestDistance = 0;
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const platform::Rect& frame = chips[i].frame;
        if (frame.width() <= 0 || frame.height() <= 0)
            continue;
        if (!frame.insetBy(-horizontalSlop, 0).contains(point))
            continue;
        const double distance = std::max({frame.minX() - point.x, point.x - frame.maxX(), 0.0});
        if (!best || distance < bestDistance || (distance == bestDistance && chips[i].id < chips[*best].id)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace wrenfold::stripgap
