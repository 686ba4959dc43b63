#pragma once

#include "support/XvfbOpenboxSession.h"

#include <xcb/randr.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <cstdint>
#include <cstdlib>

namespace wrenfold::testing {

inline constexpr int kMonitorWidth = 1600;

// Divides the session's one wide screen into two monitors side by side, "A" (primary, on the left) and "B",
// of these heights, as RandR reports a desktop of two displays. (Xvfb's Xinerama would lay its screens on top
// of one another. This system's libxcb breaks the connection on its own call of this request, so the request
// is written out here.)
inline bool splitIntoTwoMonitors(XvfbOpenboxSession& session, const int (&heights)[2]) {
    xcb_connection_t* c = session.connection();
    std::free(xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    auto* resources = xcb_randr_get_screen_resources_current_reply(
        c, xcb_randr_get_screen_resources_current(c, session.root()), nullptr);
    if (!resources || xcb_randr_get_screen_resources_current_outputs_length(resources) < 1) {
        std::free(resources);
        return false;
    }
    const xcb_randr_output_t output = xcb_randr_get_screen_resources_current_outputs(resources)[0];
    std::free(resources);
    for (int index = 0; index < 2; ++index) {
        struct {
            std::uint8_t major, minor;
            std::uint16_t length;
            xcb_window_t window;
            xcb_randr_monitor_info_t info;
            xcb_randr_output_t output;
        } request{};
        request.minor = XCB_RANDR_SET_MONITOR;
        request.window = session.root();
        request.info.name = session.atom(index == 0 ? "A" : "B");
        request.info.primary = index == 0;
        request.info.x = static_cast<std::int16_t>(index * kMonitorWidth);
        request.info.width = kMonitorWidth;
        request.info.height = static_cast<std::uint16_t>(heights[index]);
        request.info.width_in_millimeters = 400;
        request.info.height_in_millimeters = 250;
        // The screen's one output goes to the first monitor, so RandR stops listing its own monitor of the
        // whole screen.
        request.info.nOutput = index == 0 ? 1 : 0;
        request.output = output;
        iovec part{&request, index == 0 ? sizeof request : sizeof request - sizeof output};
        xcb_protocol_request_t protocol{1, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
        const unsigned sequence = xcb_send_request(c, XCB_REQUEST_CHECKED, &part, &protocol);
        if (xcb_generic_error_t* error = xcb_request_check(c, xcb_void_cookie_t{sequence})) {
            std::free(error);
            return false;
        }
    }
    auto* monitors = xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, session.root(), 1), nullptr);
    const bool two = monitors && monitors->nMonitors == 2;
    std::free(monitors);
    return two;
}

} // namespace wrenfold::testing
