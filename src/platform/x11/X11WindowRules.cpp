#include "platform/x11/X11WindowRules.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>

namespace wrenfold::platform::x11 {

namespace {
// The window-server levels the callers know: the desktop below everything, floating panels, the Dock,
// status items and pop-up menus above application windows.
constexpr std::int64_t kDesktopLayer = -2147483623;
constexpr std::int64_t kFloatingLayer = 3;
constexpr std::int64_t kDockLayer = 20;
constexpr std::int64_t kStatusLayer = 25;
constexpr std::int64_t kPopUpMenuLayer = 101;
} // namespace

FactGroups factsChangedByStructure(std::uint8_t eventType) {
    switch (eventType) {
    case XCB_CONFIGURE_NOTIFY:
    // A new frame moves the window on the screen without a configure event of its own.
    case XCB_REPARENT_NOTIFY:
    // The window manager may place the frame anew while the window is unmapped.
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
        return FactGroups::geometry;
    default:
        return {};
    }
}

void mergeFacts(WindowFacts& kept, const WindowFacts& read, FactGroups groups) {
    // Each group with the fields its requests read.
    const auto take = [&](FactGroups::Group group, auto... fields) {
        if (groups.has(group))
            ((kept.*fields = read.*fields), ...);
    };
    take(FactGroups::identity, &WindowFacts::pid, &WindowFacts::pidFromServer, &WindowFacts::remote,
         &WindowFacts::classInstance, &WindowFacts::className, &WindowFacts::applicationId,
         &WindowFacts::desktopFile);
    take(FactGroups::title, &WindowFacts::title);
    take(FactGroups::types, &WindowFacts::types);
    take(FactGroups::transient, &WindowFacts::transient, &WindowFacts::transientFor);
    take(FactGroups::state, &WindowFacts::hidden, &WindowFacts::fullScreen, &WindowFacts::skipTaskbar,
         &WindowFacts::above, &WindowFacts::maximizedVertically, &WindowFacts::maximizedHorizontally);
    take(FactGroups::iconic, &WindowFacts::iconic);
    take(FactGroups::desktop, &WindowFacts::desktop);
    take(FactGroups::geometry, &WindowFacts::frame, &WindowFacts::clientSize, &WindowFacts::heightIncrement);
    take(FactGroups::opacity, &WindowFacts::opacity);
    kept.hiddenStateSupported = read.hiddenStateSupported;
    kept.viewable = read.viewable;
}

std::uint16_t heightIncrementOf(std::span<const std::uint32_t> sizeHints) {
    // ICCCM's WM_SIZE_HINTS: flags first, the increments at words 9 and 10.
    constexpr std::uint32_t kResizeIncrement = 1U << 6;
    constexpr std::size_t kHeightIncrement = 10;
    if (sizeHints.size() <= kHeightIncrement || !(sizeHints[0] & kResizeIncrement))
        return 0;
    const auto increment = sizeHints[kHeightIncrement];
    if (increment <= 1)
        return 0;
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(increment, 0xFFFF));
}

WindowType effectiveType(const WindowFacts& window) {
    if (!window.types.empty())
        return window.types.front();
    return window.transient ? WindowType::dialog : WindowType::normal;
}

std::int64_t layerOf(const WindowFacts& window) {
    switch (effectiveType(window)) {
    case WindowType::desktop:
        return kDesktopLayer;
    case WindowType::dock:
        return kDockLayer;
    case WindowType::notification:
        return kStatusLayer;
    case WindowType::menu:
    case WindowType::dropdownMenu:
    case WindowType::popupMenu:
    case WindowType::tooltip:
    case WindowType::combo:
    case WindowType::dnd:
        return kPopUpMenuLayer;
    case WindowType::splash:
        return kFloatingLayer;
    case WindowType::normal:
    case WindowType::dialog:
    case WindowType::utility:
    case WindowType::toolbar:
        break;
    }
    // A window that asks to stay out of taskbars floats apart from the applications' windows.
    return window.skipTaskbar ? kFloatingLayer : 0;
}

bool isApplicationWindow(const WindowFacts& window) {
    return layerOf(window) == 0;
}

bool isMinimized(const WindowFacts& window) {
    return window.hidden || (window.iconic && !window.hiddenStateSupported);
}

bool isOnDesktop(const WindowFacts& window, std::optional<std::uint32_t> currentDesktop) {
    return !window.desktop || !currentDesktop || *window.desktop == kAllDesktops ||
           *window.desktop == *currentDesktop;
}

bool isOnScreen(const WindowFacts& window, std::optional<std::uint32_t> currentDesktop) {
    return window.viewable && !isMinimized(window) && isOnDesktop(window, currentDesktop);
}

bool gainedMaximize(const WindowFacts& before, const WindowFacts& after) {
    return (after.maximizedVertically && !before.maximizedVertically) ||
           (after.maximizedHorizontally && !before.maximizedHorizontally);
}

bool isBetweenMaximizeSteps(const WindowFacts& settled, const WindowFacts& read) {
    const bool stateChanged = settled.maximizedVertically != read.maximizedVertically ||
                              settled.maximizedHorizontally != read.maximizedHorizontally;
    const auto decorations = [](const WindowFacts& facts) {
        return Size{facts.frame.width() - facts.clientSize.width,
                    facts.frame.height() - facts.clientSize.height};
    };
    return stateChanged &&
           (read.clientSize == settled.clientSize || decorations(read) == decorations(settled));
}

Point titleBarPoint(const WindowFacts& window) {
    // Below the frame's border, within the title bar of any decoration (and the top band of a bare window).
    constexpr double kInside = 4;
    return {window.frame.midX(), window.frame.minY() + std::min(kInside, window.frame.height() / 2)};
}

std::string_view subroleOf(const WindowFacts& window) {
    return effectiveType(window) == WindowType::dialog ? "AXDialog" : "AXStandardWindow";
}

WindowListEntry windowListEntry(const WindowFacts& window, const std::optional<std::string>& ownerName,
                                std::optional<std::uint32_t> currentDesktop) {
    return {.number = window.id,
            .layer = layerOf(window),
            .ownerPID = window.pid,
            .ownerName = ownerName,
            .name = window.title,
            .isOnscreen = isOnScreen(window, currentDesktop),
            .framed = window.frame.size != window.clientSize,
            .heightIncrement = window.heightIncrement,
            .alpha = window.opacity,
            .bounds = window.frame};
}

} // namespace wrenfold::platform::x11
