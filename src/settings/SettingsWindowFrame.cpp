#include "settings/SettingsWindowFrame.h"

#include <algorithm>
#include <cmath>

namespace wrenfold {

using platform::Rect;

namespace {

double area(const Rect& rect) {
    return rect.width() * rect.height();
}

bool isAmong(const Rect& rect, const std::vector<Rect>& frames) {
    return std::ranges::find(frames, rect) != frames.end();
}

} // namespace

std::optional<Rect> SettingsWindowFrame::fit(const Rect& frame, const std::vector<Rect>& visibleFrames,
                                             const std::optional<Rect>& preferred, bool centered,
                                             double titlebarHeight) {
    if (visibleFrames.empty())
        return std::nullopt;
    const bool preferredIsKnown = preferred && isAmong(*preferred, visibleFrames);
    Rect target = visibleFrames.front();
    if (centered && preferredIsKnown) {
        target = *preferred;
    } else {
        double largest = -1;
        for (const auto& candidate : visibleFrames) {
            // Equal areas keep the earlier screen.
            if (const double overlap = area(frame.intersection(candidate)); overlap > largest) {
                largest = overlap;
                target = candidate;
            }
        }
        if (largest <= 0)
            target = preferredIsKnown ? *preferred : visibleFrames.front();
    }
    const double width = std::min(frame.width(), target.width());
    const double height = std::min(frame.height(), target.height());
    if (centered)
        return Rect(target.midX() - width / 2, target.midY() - height / 2, width, height);

    const double band = std::max(titlebarHeight, 1.0);
    const Rect titleBand(frame.minX(), frame.maxY() - band, frame.width(), band);
    const double required = titlebarHeight >= 1 ? std::min(titlebarHeight, kVisibleTitleBand) : 1;
    const bool bandVisible = std::ranges::any_of(visibleFrames, [&](const Rect& visible) {
        return titleBand.intersection(visible).height() >= required;
    });
    const bool touchesScreen =
        std::ranges::any_of(visibleFrames, [&](const Rect& visible) { return frame.intersects(visible); });
    if (target.width() >= frame.width() && target.height() >= frame.height() && touchesScreen && bandVisible)
        return std::nullopt;
    const double x = std::min(std::max(frame.minX(), target.minX()), target.maxX() - width);
    const double y = std::min(std::max(frame.minY(), target.minY()), target.maxY() - height);
    return Rect(x, y, width, height);
}

double SettingsWindowFrame::contentHeight(double fittingHeight, std::optional<double> visibleFrameHeight) {
    if (std::isnan(fittingHeight))
        return kMinimumContentHeight;
    if (!visibleFrameHeight)
        return std::clamp(fittingHeight, kMinimumContentHeight, kMaximumContentHeightWithoutScreen);
    const double limited = std::min(fittingHeight, *visibleFrameHeight - kScreenMargin);
    return std::isnan(limited) ? kMinimumContentHeight : std::max(limited, kMinimumContentHeight);
}

} // namespace wrenfold
