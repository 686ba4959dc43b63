#include "platform/x11/X11SpaceRules.h"

#include <algorithm>

namespace wrenfold::platform::x11 {

namespace {
// Above every desktop's number, so a window's Space never meets a desktop's.
constexpr SpaceID kFullScreenSpaceBase = SpaceID{1} << 32;

double overlap(const Rect& a, const Rect& b) {
    const Rect common = a.intersection(b);
    return common.isEmpty() ? 0 : common.width() * common.height();
}

// The display the frame covers most; the first when it covers none.
std::size_t displayOf(const Rect& frame, const std::vector<Rect>& displays) {
    std::size_t best = 0;
    double bestArea = 0;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        if (const double area = overlap(frame, displays[i]); area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

bool isOnEveryDesktop(const WindowFacts& window) {
    return !window.desktop || *window.desktop == kAllDesktops;
}
} // namespace

SpaceID desktopSpaceID(std::uint32_t desktop) {
    return SpaceID{desktop} + 1;
}

SpaceID fullScreenSpaceID(std::uint32_t window) {
    return kFullScreenSpaceBase | window;
}

bool hasSpaceOfItsOwn(const WindowFacts& window) {
    return window.fullScreen && !isMinimized(window);
}

std::vector<SpaceID> spacesOfWindow(const WindowFacts& window, std::uint32_t desktopCount) {
    if (hasSpaceOfItsOwn(window))
        return {fullScreenSpaceID(window.id)};
    if (!isOnEveryDesktop(window))
        return {desktopSpaceID(*window.desktop)};
    std::vector<SpaceID> spaces;
    for (std::uint32_t desktop = 0; desktop < desktopCount; ++desktop)
        spaces.push_back(desktopSpaceID(desktop));
    return spaces;
}

std::optional<std::vector<DisplaySpaces>> displaySpaces(const std::vector<Rect>& displays,
                                                        const std::vector<WindowFacts>& frontToBack,
                                                        std::optional<std::uint32_t> desktopCount,
                                                        std::optional<std::uint32_t> currentDesktop) {
    if (!desktopCount || *desktopCount == 0 || !currentDesktop || displays.empty())
        return std::nullopt;
    // Full-screen windows in id order, so a Space keeps its place while windows are raised and lowered.
    std::vector<const WindowFacts*> fullScreen;
    for (const auto& window : frontToBack) {
        if (hasSpaceOfItsOwn(window))
            fullScreen.push_back(&window);
    }
    std::ranges::sort(fullScreen, {}, &WindowFacts::id);
    std::vector<DisplaySpaces> result(displays.size());
    for (std::size_t d = 0; d < displays.size(); ++d) {
        auto& spaces = result[d].spaces;
        const auto ownedHere = [&](const WindowFacts* window) {
            return displayOf(window->frame, displays) == d;
        };
        for (std::uint32_t desktop = 0; desktop < *desktopCount; ++desktop) {
            spaces.push_back({desktopSpaceID(desktop), false});
            for (const auto* window : fullScreen) {
                if (window->desktop == desktop && ownedHere(window))
                    spaces.push_back({fullScreenSpaceID(window->id), true});
            }
        }
        // A full-screen window on every desktop (or on one past the last) comes last.
        for (const auto* window : fullScreen) {
            if ((isOnEveryDesktop(*window) || *window->desktop >= *desktopCount) && ownedHere(window))
                spaces.push_back({fullScreenSpaceID(window->id), true});
        }
        result[d].current = desktopSpaceID(*currentDesktop);
    }
    std::vector<bool> decided(displays.size(), false);
    for (const auto& window : frontToBack) {
        if (!isOnScreen(window, currentDesktop))
            continue;
        const auto d = displayOf(window.frame, displays);
        if (decided[d])
            continue;
        decided[d] = true;
        if (hasSpaceOfItsOwn(window))
            result[d].current = fullScreenSpaceID(window.id);
    }
    return result;
}

} // namespace wrenfold::platform::x11
