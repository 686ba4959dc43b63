#pragma once

#include "platform/Geometry.h"
#include "platform/Scheduler.h"

#include <functional>
#include <optional>

namespace wrenfold {

namespace platform {
class Environment;
}

// Keeps the strip told where the pointer is while it is over the strip, also between mouse events and while
// the strip's panel is not the key window: each change is reported once, and "gone" (nothing) once when the
// pointer leaves. While the pointer is inside, a 60 Hz poll samples it unless "VUZE_STRIP_HOVER_POLL" is "0".
// Points are screen coordinates. Main thread.
class StripPointerTracker {
public:
    struct Services {
        platform::Scheduler& scheduler;
        // The pointer now.
        std::function<platform::Point()> mouseLocation;
        // The strip's area on screen; nothing while its window is hidden or gone.
        std::function<std::optional<platform::Rect>()> visibleScreenRect;
    };

    static constexpr platform::TimeInterval kPollInterval = 1.0 / 60.0;

    StripPointerTracker(const platform::Environment& environment, Services services);

    std::function<void(std::optional<platform::Point>)> onMove;

    // Tracking-area events.
    void mouseEntered() { report(); }
    void mouseMoved() { report(); }
    void mouseDragged() { report(); }
    void mouseExited() { stopAndClear(); }
    // The strip left its window, or was removed: polling ends.
    void detach();

    bool isPolling() const { return poll_.isActive(); }

private:
    void report();
    void sample();
    void stopAndClear();

    bool pollEnabled_;
    Services services_;
    platform::TimerHandle poll_;
    std::optional<platform::Point> lastReported_;
};

} // namespace wrenfold
