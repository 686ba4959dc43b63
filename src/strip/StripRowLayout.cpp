#include "strip/StripRowLayout.h"

#include <algorithm>

namespace wrenfold {

StripRowMetrics StripRowMetrics::make(double panelHeight, bool balancedInsets) {
    const double s = panelHeight / kReferenceHeight;
    const double h = balancedInsets ? 7 : 20;
    return {.scale = s,
            .height = panelHeight,
            .spacing = 2 * s,
            .inset = h * s,
            .fade = std::min(h, 16.0) * s,
            .cornerRadius = 16 * s};
}

StripRowLayout StripRowLayout::make(const std::vector<std::pair<platform::SharedText, double>>& widths,
                                    const StripRowMetrics& metrics) {
    StripRowLayout layout;
    layout.assign(widths, metrics);
    return layout;
}

void StripRowLayout::assign(const std::vector<std::pair<platform::SharedText, double>>& widths,
                            const StripRowMetrics& metrics) {
    slots.resize(widths.size());
    double x = metrics.inset;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i > 0) {
            x += metrics.spacing;
        }
        slots[i].id = widths[i].first;
        slots[i].frame = platform::Rect(x, 0, widths[i].second, metrics.height);
        x += widths[i].second;
    }
    barSize = {x + metrics.inset, metrics.height};
    contentWidth = barSize.width;
    pinnedFrom = slots.size();
    scrollingEndX_ = contentWidth;
}

void StripRowLayout::scroll(double visibleWidth, double originX, std::size_t pinned) {
    barSize.width = std::clamp(visibleWidth, 0.0, contentWidth);
    pinnedFrom = std::min(pinned, slots.size());
    const double range = scrollRange();
    const double offset = std::clamp(originX, 0.0, range);
    // The pinned slots move left by all the row overflows, which ends them at the bar's right end.
    scrollingEndX_ = pinnedFrom < slots.size() ? slots[pinnedFrom].frame.minX() - range : barSize.width;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i].frame.origin.x -= scrolls(i) ? offset : range;
    }
}

std::optional<std::size_t> StripRowLayout::hitTest(platform::Point point) const {
    if (point.x < 0 || point.x > barSize.width) {
        return std::nullopt; // a slot scrolled out of the bar
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].frame.contains(point) && !(scrolls(i) && point.x >= scrollingEndX_)) {
            return i;
        }
    }
    return std::nullopt;
}

const StripRowLayout::Slot* StripRowLayout::slot(std::string_view id) const {
    const auto it = std::ranges::find(slots, id, &Slot::id);
    return it == slots.end() ? nullptr : &*it;
}

} // namespace wrenfold
