#include "WrenfoldProcess.h"
#include "support/XServer.h"
#include "support/XvfbOpenboxSession.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>

namespace {

using wrenfold::testing::WrenfoldProcess;
using wrenfold::testing::X11TestClient;
using wrenfold::testing::XvfbOpenboxSession;

// The drawer's window while it is shown; none otherwise.
bool drawerShown(XvfbOpenboxSession& session) {
    for (const xcb_window_t window : session.windowsNamed("Wrenfold drawer"))
        if (session.isViewable(window))
            return true;
    return false;
}

std::string clickAt(int x, int y) {
    std::ostringstream command;
    command << "click " << x << ' ' << y << " 1";
    return command.str();
}

// The taskbar on the X11 session: a click the user makes on another application's window, wherever the
// taskbar's own windows are not, closes the open drawer, as Escape does.
TEST(X11Pointer, AClickOnAnotherWindowOrEscapeClosesTheOpenDrawer) {
    XvfbOpenboxSession session;
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    const xcb_window_t other = session.mapMaximizedWindow("Other");
    X11TestClient client(session.display().toStdString());

    WrenfoldProcess app;
    // The X client libraries keep allocations until exit that are not the program's.
    ASSERT_TRUE(app.start({}, {{QStringLiteral("DISPLAY"), session.display()},
                               {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                               {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")}}));
    ASSERT_TRUE(app.waitFor({"[launch] wrenfold started"})) << app.errors();
    std::optional<XvfbOpenboxSession::Geometry> capsule;
    session.waitUntil([&] {
        for (const xcb_window_t window : session.windowsNamed("Wrenfold capsule"))
            if (session.isViewable(window))
                capsule = session.rootGeometry(window);
        return capsule.has_value();
    });
    ASSERT_TRUE(capsule) << app.errors();
    const auto otherFrame = session.rootGeometry(other);
    ASSERT_TRUE(otherFrame);
    const std::string onCapsule = clickAt(capsule->x + capsule->width / 2, capsule->y + capsule->height / 2);
    // The top left of the other window, far from the strip and the drawer above the capsule.
    const std::string onOther = clickAt(otherFrame->x + 20, otherFrame->y + 20);

    ASSERT_EQ(client.send(onCapsule), "ok");
    ASSERT_TRUE(session.waitUntil([&] { return drawerShown(session); })) << app.errors();
    ASSERT_EQ(client.send(onOther), "ok");
    EXPECT_TRUE(session.waitUntil([&] { return !drawerShown(session); })) << app.errors();

    ASSERT_EQ(client.send(onCapsule), "ok");
    ASSERT_TRUE(session.waitUntil([&] { return drawerShown(session); })) << app.errors();
    ASSERT_EQ(client.send("keys ff1b"), "ok"); // Escape
    EXPECT_TRUE(session.waitUntil([&] { return !drawerShown(session); })) << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

} // namespace
