#include "settings/SettingsWindowFrame.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace wrenfold {

using platform::Rect;

namespace {

double area(const Rect& rect) {
    return rect.width() * rect.height();
}

bool isAmong(const Rect& rect, const std::vector<Rect>& frames) {
    return std::ranges::find(frames, rect) != frames.end();
}

// A screen reported with no area (while displays are reconfigured) can hold no window.
bool isReal(const Rect& rect) {
    return rect.width() > 0 && rect.height() > 0;
}

double distance(const Rect& a, const Rect& b) {
    const double dx = std::max({0.0, b.minX() - a.maxX(), a.minX() - b.maxX()});
    const double dy = std::max({0.0, b.minY() - a.maxY(), a.minY() - b.maxY()});
    return std::hypot(dx, dy);
}

// As much of the frame's side as the screen holds, but never less than the window's minimum.
double fitted(double side, double screen, double minimum) {
    return std::min(side, std::max(screen, minimum));
}

} // namespace

std::optional<Rect> SettingsWindowFrame::fit(const Rect& frame, const std::vector<Rect>& screens,
                                             const std::optional<Rect>& preferred, bool centered,
                                             double titlebarHeight, const platform::Size& minimumSize) {
    std::vector<Rect> visibleFrames;
    std::ranges::copy_if(screens, std::back_inserter(visibleFrames), isReal);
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
        if (largest <= 0) {
            target = preferredIsKnown ? *preferred
                                      : *std::ranges::min_element(visibleFrames, {}, [&](const Rect& r) {
                                            return distance(frame, r);
                                        });
        }
    }
    const double width = fitted(frame.width(), target.width(), minimumSize.width);
    const double height = fitted(frame.height(), target.height(), minimumSize.height);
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
    // Wider or taller than the screen: its left edge and its title bar stay on it.
    const double x = std::max(std::min(frame.minX(), target.maxX() - width), target.minX());
    const double y = std::min(std::max(frame.minY(), target.minY()), target.maxY() - height);
    return Rect(x, y, width, height);
}

Rect SettingsWindowFrame::raisedIntoVisibleFrame(const Rect& frame, const std::vector<Rect>& visibleFrames) {
    const Rect* target = nullptr;
    double largest = 0;
    for (const auto& candidate : visibleFrames) {
        if (const double overlap = area(frame.intersection(candidate));
            isReal(candidate) && overlap > largest) {
            largest = overlap;
            target = &candidate;
        }
    }
    if (!target || frame.minY() >= target->minY())
        return frame;
    Rect raised = frame;
    raised.origin.y = std::max(frame.minY(), std::min(target->minY(), target->maxY() - frame.height()));
    return raised;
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
