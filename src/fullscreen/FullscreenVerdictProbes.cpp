#include "fullscreen/FullscreenVerdictProbes.h"

#include "accessibility/AXWindowReader.h"
#include "platform/Accessibility.h"
#include "platform/WindowServer.h"
#include "windowlift/LiftScanning.h"

#include <cmath>
#include <string>

namespace wrenfold::fullscreenprobes {

using platform::Rect;
namespace wl = platform::windowlist;

namespace {

constexpr platform::TimeInterval kMessagingTimeout = 0.5;

double area(const Rect& r) {
    return r.width() * r.height();
}

// The verdict of a frame mostly on the display; one mostly elsewhere, or without an area, is undecided.
FullscreenProbeVerdict byOverlap(const Rect& frame, const Rect& screen, FullscreenProbeVerdict mostlyHere) {
    return mostlyOn(frame, screen) ? mostlyHere : FullscreenProbeVerdict::undetermined;
}

std::optional<platform::WindowListEntry> entryOf(platform::WindowServer& server,
                                                 platform::WindowNumber window) {
    const auto list = server.copyWindowList(wl::optionIncludingWindow, window);
    if (!list)
        return std::nullopt;
    for (const auto& entry : *list) {
        if (entry.number == window)
            return entry;
    }
    return std::nullopt;
}

} // namespace

bool fills(const Rect& frame, const Rect& screen) {
    return std::abs(frame.width() - screen.width()) < kTolerance &&
           std::abs(frame.height() - screen.height()) < kTolerance &&
           std::abs(frame.minX() - screen.minX()) < kTolerance &&
           std::abs(frame.minY() - screen.minY()) < kTolerance;
}

bool mostlyOn(const Rect& frame, const Rect& screen) {
    const Rect overlap = frame.intersection(screen);
    return area(frame) > 0 && !overlap.isEmpty() && area(overlap) >= 0.5 * area(frame);
}

bool frontmostWindowFillsScreen(platform::WindowServer& server, platform::Pid ownPID,
                                const Rect& screenCGFrame) {
    const auto list = server.copyWindowList(wl::optionOnScreenOnly | wl::optionExcludeDesktopElements, 0);
    if (!list)
        return false;
    const auto candidate = LiftScanning::frontmostLargeWindow(*list, screenCGFrame, ownPID);
    // A window the window manager frames may be stretched over the whole display as an ordinary window is:
    // only content from edge to edge is full screen.
    return candidate && !candidate->framed && fills(candidate->quartzFrame, screenCGFrame);
}

FullscreenProbeOutcome probeFocusedWindow(const AXWindowReader& reader, platform::WindowServer& server,
                                          std::optional<platform::Pid> pid, const Rect& screenCGFrame) {
    constexpr FullscreenProbeOutcome windowed{FullscreenProbeVerdict::windowed, std::nullopt};
    if (!pid)
        return windowed;
    const auto application =
        withMessagingTimeout(reader.accessibility().createApplication(*pid), kMessagingTimeout);
    const auto focused = reader.copyAttribute(platform::ax::kFocusedWindow, application, 2);
    const auto* element = focused ? focused->getIf<platform::AXElement>() : nullptr;
    if (!element || element->isNull())
        return windowed;
    const auto window = withMessagingTimeout(*element, kMessagingTimeout);
    if (reader.copyTrimmedString(platform::ax::kRole, window, 1) != std::string(platform::ax::kRoleWindow))
        return windowed;
    const auto fullScreenValue = reader.copyAttribute(platform::ax::kFullScreen, window, 1);
    const bool isFullScreen = fullScreenValue && fullScreenValue->boolValue().value_or(false);
    const auto frame = reader.frame(window, 1);
    if (isFullScreen) {
        if (!frame)
            return {FullscreenProbeVerdict::fullscreen, std::nullopt};
        return {byOverlap(*frame, screenCGFrame, FullscreenProbeVerdict::fullscreen), std::nullopt};
    }
    if (!frame)
        return windowed;
    if (fills(*frame, screenCGFrame)) {
        const auto number = reader.windowID(window, 1);
        const auto entry = number ? entryOf(server, *number) : std::nullopt;
        // Below the applications (a desktop), or in a frame of the window manager's: an ordinary window.
        if (entry && (entry->layer < 0 || entry->framed))
            return windowed;
        return {FullscreenProbeVerdict::fullscreen, number};
    }
    return {byOverlap(*frame, screenCGFrame, FullscreenProbeVerdict::windowed), std::nullopt};
}

std::optional<int> windowServerLayer(platform::WindowServer& server, platform::WindowNumber window) {
    const auto entry = entryOf(server, window);
    return entry ? std::optional(static_cast<int>(entry->layer)) : std::nullopt;
}

std::optional<WindowServerSnapshot> windowServerSnapshot(platform::WindowServer& server,
                                                         platform::WindowNumber window) {
    const auto entry = entryOf(server, window);
    if (!entry)
        return std::nullopt;
    return WindowServerSnapshot{.isOnscreen = entry->isOnscreen, .bounds = entry->bounds};
}

} // namespace wrenfold::fullscreenprobes
