#include "TwoMonitors.h"
#include "WrenfoldProcess.h"
#include "support/XServer.h"
#include "support/XvfbOpenboxSession.h"

#include <gtest/gtest.h>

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

using wrenfold::testing::kMonitorWidth;
using wrenfold::testing::splitIntoTwoMonitors;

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
