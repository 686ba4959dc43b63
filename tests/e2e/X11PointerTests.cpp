#include "ScreenPixels.h"
#include "WrenfoldProcess.h"
#include "support/XServer.h"
#include "support/XvfbOpenboxSession.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

using wrenfold::testing::shown;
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

// A stack pop-up's window while it is shown. The spare window kept ready for the next pop-up is mapped too,
// one pixel at the screen's foot, so only a larger one counts.
bool stackPopupShown(XvfbOpenboxSession& session) {
    for (const xcb_window_t window : session.windowsNamed("Wrenfold pop-up")) {
        if (!session.isViewable(window))
            continue;
        if (const auto frame = session.rootGeometry(window); frame && frame->width > 1 && frame->height > 1)
            return true;
    }
    return false;
}

// The real executable on the session, drawing with the X platform.
bool startOnSession(WrenfoldProcess& app, const XvfbOpenboxSession& session) {
    // The X client libraries keep allocations until exit that are not the program's.
    return app.start({}, {{QStringLiteral("DISPLAY"), session.display()},
                          {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                          {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")}}) &&
           app.waitFor({"[launch] wrenfold started"});
}

std::string clickAt(int x, int y) {
    std::ostringstream command;
    command << "click " << x << ' ' << y << " 1";
    return command.str();
}

// Opens a pop-up with a click on `onOpener`, closes it with a click on `onOther`, another application's
// window, then opens it again and closes it with Escape; `shown` reads back from the server whether it is up.
void expectClosedByAClickElsewhereAndByEscape(XvfbOpenboxSession& session, X11TestClient& client,
                                              WrenfoldProcess& app, const std::string& onOpener,
                                              const std::string& onOther,
                                              bool (*shown)(XvfbOpenboxSession&)) {
    ASSERT_EQ(client.send(onOpener), "ok");
    ASSERT_TRUE(session.waitUntil([&] { return shown(session); })) << app.errors();
    ASSERT_EQ(client.send(onOther), "ok");
    EXPECT_TRUE(session.waitUntil([&] { return !shown(session); })) << app.errors();

    ASSERT_EQ(client.send(onOpener), "ok");
    ASSERT_TRUE(session.waitUntil([&] { return shown(session); })) << app.errors();
    ASSERT_EQ(client.send("keys ff1b"), "ok"); // Escape
    EXPECT_TRUE(session.waitUntil([&] { return !shown(session); })) << app.errors();
}

// A private session with another application's window filling the screen, a client that clicks and types as
// the user does (XTEST), and the program, not yet started.
class X11Pointer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
        other = session.mapMaximizedWindow("Other");
        client.emplace(session.display().toStdString());
    }

    XvfbOpenboxSession session;
    xcb_window_t other = XCB_NONE;
    std::optional<X11TestClient> client;
    WrenfoldProcess app;
};

// The taskbar on the X11 session: a click the user makes on another application's window, wherever the
// taskbar's own windows are not, closes the open drawer, as Escape does.
TEST_F(X11Pointer, AClickOnAnotherWindowOrEscapeClosesTheOpenDrawer) {
    ASSERT_TRUE(startOnSession(app, session)) << app.errors();
    // The start is logged before the windows are mapped.
    ASSERT_TRUE(session.waitUntil([&] { return shown(session, "Wrenfold capsule").has_value(); }))
        << app.errors();
    const auto capsule = shown(session, "Wrenfold capsule");
    const auto otherFrame = session.rootGeometry(other);
    ASSERT_TRUE(otherFrame);
    const std::string onCapsule = clickAt(capsule->x + capsule->width / 2, capsule->y + capsule->height / 2);
    // The top left of the other window, far from the strip and the drawer above the capsule.
    const std::string onOther = clickAt(otherFrame->x + 20, otherFrame->y + 20);

    expectClosedByAClickElsewhereAndByEscape(session, *client, app, onCapsule, onOther, drawerShown);
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

// A fresh install pins the Downloads folder on the strip, its last chip: a click on another application's
// window closes the pop-up that chip opened, and Escape closes it too.
TEST_F(X11Pointer, AClickOnAnotherWindowOrEscapeClosesTheOpenStackPopup) {
    std::filesystem::create_directories(app.home / "Downloads");
    for (const char* name : {"report.txt", "notes.txt", "photo.png"})
        std::ofstream(app.home / "Downloads" / name) << name;
    ASSERT_TRUE(startOnSession(app, session)) << app.errors();
    ASSERT_TRUE(session.waitUntil([&] { return shown(session, "Wrenfold strip").has_value(); }))
        << app.errors();
    const auto otherFrame = session.rootGeometry(other);
    ASSERT_TRUE(otherFrame);
    // The strip's window is its bar with a margin of 20 on every side; the folder's chip ends the row, inside
    // the bar's end inset (at most 20 at the bar's scale).
    const auto stripGeometry = [&] { return shown(session, "Wrenfold strip").value(); };
    const auto onFolderOf = [](const XvfbOpenboxSession::Geometry& strip) {
        const double scale = (strip.height - 40) / 54.0;
        return clickAt(strip.x + strip.width - 20 - static_cast<int>(20 * scale) - 10,
                       strip.y + strip.height / 2);
    };
    // The strip grows as the other window's chip comes in, moving the folder's chip: a click that went where
    // the chip was a moment ago is made again where it is now.
    std::string onFolder;
    for (int attempt = 0; attempt < 5 && !stackPopupShown(session); ++attempt) {
        const auto before = stripGeometry();
        onFolder = onFolderOf(before);
        ASSERT_EQ(client->send(onFolder), "ok");
        session.waitUntil([&] {
            const auto now = stripGeometry();
            return stackPopupShown(session) || now.x != before.x || now.width != before.width;
        });
    }
    ASSERT_TRUE(stackPopupShown(session)) << app.errors();
    ASSERT_EQ(client->send("keys ff1b"), "ok"); // Escape
    ASSERT_TRUE(session.waitUntil([&] { return !stackPopupShown(session); })) << app.errors();
    onFolder = onFolderOf(stripGeometry());
    const std::string onOther = clickAt(otherFrame->x + 20, otherFrame->y + 20);

    expectClosedByAClickElsewhereAndByEscape(session, *client, app, onFolder, onOther, stackPopupShown);
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

} // namespace
