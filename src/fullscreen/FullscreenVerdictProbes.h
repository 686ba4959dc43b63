#pragma once

#include "platform/Geometry.h"
#include "platform/Processes.h"
#include "platform/WindowNumber.h"

#include <optional>

namespace wrenfold {

class AXWindowReader;
namespace platform {
class WindowServer;
}

enum class FullscreenProbeVerdict { fullscreen, windowed, undetermined };

struct FullscreenProbeOutcome {
    FullscreenProbeVerdict verdict = FullscreenProbeVerdict::windowed;
    // A window that fills the display without being in native full screen.
    std::optional<platform::WindowNumber> overlayWindowID;
    bool operator==(const FullscreenProbeOutcome&) const = default;
};

// Judging whether the front of a display is full screen. Rectangles are window-server ones; every geometric
// comparison allows 8 points.
namespace fullscreenprobes {

inline constexpr double kTolerance = 8;

// Whether `frame` matches `screen` within the tolerance in width, height, minX and minY.
bool fills(const platform::Rect& frame, const platform::Rect& screen);
// Whether at least half of a frame with an area lies on `screen`.
bool mostlyOn(const platform::Rect& frame, const platform::Rect& screen);

// The frontmost large window of another process on screen fills the display. Cheap; main thread.
bool frontmostWindowFillsScreen(platform::WindowServer& server, platform::Pid ownPID,
                                const platform::Rect& screenCGFrame);

// The focused window of `pid` through Accessibility. Blocks on another process: never on the main thread.
FullscreenProbeOutcome probeFocusedWindow(const AXWindowReader& reader, platform::WindowServer& server,
                                          std::optional<platform::Pid> pid,
                                          const platform::Rect& screenCGFrame);

std::optional<int> windowServerLayer(platform::WindowServer& server, platform::WindowNumber window);

struct WindowServerSnapshot {
    bool isOnscreen = false;
    std::optional<platform::Rect> bounds;
};
std::optional<WindowServerSnapshot> windowServerSnapshot(platform::WindowServer& server,
                                                         platform::WindowNumber window);

} // namespace fullscreenprobes

} // namespace wrenfold
