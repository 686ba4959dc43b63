#pragma once

#include "windowlift/WindowLiftAvoidance.h"

#include <vector>

namespace wrenfold {

// One screen that shows a strip, as window lift needs it: the geometry in AppKit form, the same screen in
// Quartz form, and the primary screen's height for converting between the two.
struct WindowLiftAvoidanceContext {
    WindowLiftAvoidance::Geometry geometry;
    platform::Rect screenCGFrame;
    platform::Rect visibleCGFrame;
    double primaryScreenHeight = 0;
    bool operator==(const WindowLiftAvoidanceContext&) const = default;
};

// What window lift asks of the panels: one context per strip that could be covered now, in screen order (only
// strips that are shown, with edge auto-hide off). An empty list means no strip can be covered at the moment.
// Main thread only. Window lift holds its host weakly; a host that has gone reads as no contexts.
class WindowLiftAvoidanceHost {
public:
    virtual ~WindowLiftAvoidanceHost() = default;
    virtual std::vector<WindowLiftAvoidanceContext> windowLiftAvoidanceContexts() const = 0;

    // The context of a strip `panelHeight` points tall along the bottom of a screen, from the screen's and
    // the primary screen's window-server frames: the strip's top is the screen's bottom + 8 + the panel
    // height.
    static WindowLiftAvoidanceContext contextFor(const platform::Rect& screenCGFrame,
                                                 const platform::Rect& visibleCGFrame,
                                                 double primaryScreenHeight, double panelHeight);
};

} // namespace wrenfold
