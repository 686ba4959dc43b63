#include "WrenfoldProcess.h"
#include "support/XServer.h"
#include "support/XvfbOpenboxSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <string>

namespace {

using wrenfold::testing::WrenfoldProcess;
using wrenfold::testing::X11TestClient;
using wrenfold::testing::XvfbOpenboxSession;
using Geometry = XvfbOpenboxSession::Geometry;

bool same(const std::optional<Geometry>& a, const std::optional<Geometry>& b) {
    return a && b && a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
}

// Another program moving or resizing the strip (a pager's request, as wmctrl -e sends it, or a window
// manager's key binding) does not leave it there: it goes back to its own frame.
TEST(PanelFrame, AStripMovedOrResizedByAnotherProgramGoesBackToItsOwnFrame) {
    XvfbOpenboxSession session;
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    X11TestClient client(session.display().toStdString());
    WrenfoldProcess app;
    ASSERT_TRUE(app.start({}, {{QStringLiteral("DISPLAY"), session.display()},
                               {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                               {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")}}));
    xcb_window_t strip = XCB_NONE;
    ASSERT_TRUE(session.waitUntil([&] {
        app.drain();
        for (const xcb_window_t window : session.windowsNamed("Wrenfold strip")) {
            if (session.isViewable(window) && session.cardinals(window, "_NET_WM_STRUT_PARTIAL").size() == 12)
                strip = window;
        }
        return strip != XCB_NONE;
    })) << app.errors();
    std::optional<Geometry> home;
    // Settled: the same frame twice over the server's events.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto now = session.rootGeometry(strip);
        const bool settled = same(now, home);
        home = now;
        return settled;
    }));
    ASSERT_TRUE(home);

    // The strip may be moved and put back between two looks at it: its configure events tell of the move.
    // A real one gives its size, one the window manager sends gives its place on the root too.
    bool moved = false;
    const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(session.connection(), strip, XCB_CW_EVENT_MASK, &structure);
    xcb_flush(session.connection());
    session.onEvent = [&](const xcb_generic_event_t& event) {
        if ((event.response_type & 0x7f) != XCB_CONFIGURE_NOTIFY)
            return;
        const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        const bool sent = (event.response_type & 0x80) != 0;
        if (configure.window == strip &&
            (configure.width != home->width || configure.height != home->height ||
             (sent && (configure.x != home->x || configure.y != home->y))))
            moved = true;
    };
    const auto id = std::to_string(strip);
    for (const std::string& frame :
         {std::string("200 150 ") + std::to_string(home->width) + " " + std::to_string(home->height),
          std::to_string(home->x) + " " + std::to_string(home->y) + " 300 40"}) {
        moved = false;
        ASSERT_EQ(client.send("frame " + id + " " + frame), "ok");
        EXPECT_TRUE(session.waitUntil([&] {
            app.drain();
            const auto now = session.rootGeometry(strip);
            moved |= !same(now, home);
            return moved && same(now, home);
        })) << "asked for "
            << frame << "; the strip is at " << session.rootGeometry(strip)->x << ","
            << session.rootGeometry(strip)->y << " " << session.rootGeometry(strip)->width << "x"
            << session.rootGeometry(strip)->height << (moved ? "" : " (never moved)") << app.errors();
    }
    session.onEvent = nullptr;
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

} // namespace
