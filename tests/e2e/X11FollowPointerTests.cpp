#include "WrenfoldProcess.h"
#include "support/XServer.h"
#include "support/XvfbOpenboxSession.h"

#include <gtest/gtest.h>

#include <xcb/randr.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using wrenfold::testing::WrenfoldProcess;
using wrenfold::testing::X11TestClient;
using wrenfold::testing::XvfbOpenboxSession;

constexpr int kMonitorWidth = 1600;

// Divides the session's one wide screen into two monitors side by side, "A" (primary, on the left) and "B",
// of these heights, as RandR reports a desktop of two displays. (Xvfb's Xinerama would lay its screens on top
// of one another. This system's libxcb breaks the connection on its own call of this request, so the request
// is written out here.)
bool splitIntoTwoMonitors(XvfbOpenboxSession& session, const int (&heights)[2]) {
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

// The monitor the strip reserves its band on (0: "A", 1: "B"); none while no strip reserves one.
std::optional<int> stripMonitor(XvfbOpenboxSession& session) {
    for (const xcb_window_t window : session.windowsNamed("Wrenfold strip")) {
        const auto strut = session.cardinals(window, "_NET_WM_STRUT_PARTIAL");
        const auto frame = session.rootGeometry(window);
        if (!session.isViewable(window) || strut.size() != 12 || strut[3] == 0 || !frame)
            continue;
        const int monitor = static_cast<int>(strut[10]) / kMonitorWidth;
        // The band and the strip's window lie on the same monitor.
        if (static_cast<int>(strut[11]) / kMonitorWidth == monitor &&
            (frame->x + frame->width / 2) / kMonitorWidth == monitor)
            return monitor;
    }
    return std::nullopt;
}

std::string pointerTo(int x, int y) {
    return "click " + std::to_string(x) + ' ' + std::to_string(y) + " 0";
}

// Starts the taskbar on monitor A, then rests the pointer on B's bottom edge and on A's again.
void followThePointer(const int (&heights)[2]) {
    XvfbOpenboxSession session({"3200x" + std::to_string(std::max(heights[0], heights[1]))});
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    ASSERT_TRUE(splitIntoTwoMonitors(session, heights));
    X11TestClient client(session.display().toStdString());
    ASSERT_EQ(client.send(pointerTo(800, 500)), "ok");

    WrenfoldProcess app;
    std::filesystem::create_directories(app.preferences());
    std::ofstream(app.preferences() / "com.ostrel.wrenfold.v2.json")
        << R"({"com.corvelle.taskbarScreen.mode": "followMouse"})";
    // The X client libraries keep allocations until exit that are not the program's.
    ASSERT_TRUE(app.start({}, {{QStringLiteral("DISPLAY"), session.display()},
                               {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                               {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")}}))
        << app.errors();
    ASSERT_TRUE(session.waitUntil([&] { return stripMonitor(session) == 0; })) << app.errors();

    for (const int monitor : {1, 0}) {
        SCOPED_TRACE(monitor);
        // Along the other monitor's bottom edge, then resting on it; every move is a move the taskbar sees.
        const int middle = monitor * kMonitorWidth + kMonitorWidth / 2;
        ASSERT_EQ(client.send(pointerTo(middle - 200, heights[monitor] - 1)), "ok");
        ASSERT_EQ(client.send(pointerTo(middle, heights[monitor] - 1)), "ok");
        EXPECT_TRUE(session.waitUntil([&] {
            app.drain();
            return stripMonitor(session) == monitor;
        })) << app.errors();
    }
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

// With the taskbar following the pointer on a desktop of two monitors, resting the pointer on the other
// monitor's bottom edge moves the strip there, its reserved band with it, and back again. Where the monitors
// differ in height, the move changes the window manager's work area, and so both screens' visible frames.
TEST(X11FollowPointer, TheStripMovesToTheMonitorWhoseBottomEdgeThePointerRestsOn) {
    const struct {
        const char* name;
        int heights[2];
    } desktops[] = {{"two alike", {1000, 1000}}, {"the second taller", {1000, 1200}}};
    for (const auto& desktop : desktops) {
        SCOPED_TRACE(desktop.name);
        followThePointer(desktop.heights);
    }
}

} // namespace
