#pragma once

#include "support/XvfbOpenboxSession.h"

#include <xcb/randr.h>

#include <cstdlib>

namespace wrenfold::testing {

inline constexpr int kMonitorWidth = 1600;

// Divides the session's one wide screen into two monitors side by side, "A" (primary, on the left) and "B",
// of these heights, as RandR reports a desktop of two displays. (Xvfb's Xinerama would lay its screens on top
// of one another.)
inline bool splitIntoTwoMonitors(XvfbOpenboxSession& session, const int (&heights)[2]) {
    if (!session.setMonitor("A", 0, kMonitorWidth, heights[0], true, true) ||
        !session.setMonitor("B", kMonitorWidth, kMonitorWidth, heights[1], false, false))
        return false;
    xcb_connection_t* c = session.connection();
    auto* monitors = xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, session.root(), 1), nullptr);
    const bool two = monitors && monitors->nMonitors == 2;
    std::free(monitors);
    return two;
}

} // namespace wrenfold::testing
