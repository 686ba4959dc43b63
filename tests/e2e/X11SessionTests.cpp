#include "WrenfoldProcess.h"
#include "support/PrivateSessionBus.h"
#include "support/XServer.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QThread>

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <xcb/res.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>

namespace {

using wrenfold::testing::WrenfoldProcess;

// How many connections the X server holds for the local process `pid`.
int connectionsOf(const std::string& display, std::int64_t pid) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    // Every client's local pid.
    const xcb_res_client_id_spec_t everyClientsPid{XCB_NONE, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    auto* reply = xcb_res_query_client_ids_reply(
        connection, xcb_res_query_client_ids(connection, 1, &everyClientsPid), nullptr);
    int count = 0;
    if (reply) {
        for (auto ids = xcb_res_query_client_ids_ids_iterator(reply); ids.rem > 0;
             xcb_res_client_id_value_next(&ids)) {
            if (xcb_res_client_id_value_value_length(ids.data) == 1 &&
                *xcb_res_client_id_value_value(ids.data) == static_cast<std::uint32_t>(pid))
                ++count;
        }
    }
    std::free(reply);
    xcb_disconnect(connection);
    return count;
}

// Stands for the accessibility bus's launcher, on a thread of its own: it holds its answer to the toolkit
// bridge's first question (whether a screen reader is on; none is) until the test has looked at what the
// program had written by then.
class AccessibilityStatus final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QStringLiteral("org.freedesktop.DBus.Properties"))
            return false;
        if (!answered) {
            answered = true;
            asked.set_value();
            looked.wait();
        }
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(false))));
        return true;
    }
    std::promise<void> asked;
    std::shared_future<void> looked;

private:
    bool answered = false;
};

// Without arguments the executable runs on the X11 session; without one it says what it needs.
TEST(X11Session, WithoutAnXDisplayItSaysWhatItNeedsAndExits) {
    WrenfoldProcess app;
    ASSERT_TRUE(app.start({}, {{QStringLiteral("DISPLAY"), QStringLiteral(":65000")}}));
    ASSERT_TRUE(app.finish());
    EXPECT_EQ(app.process.exitCode(), 1);
    EXPECT_TRUE(app.wrote("wrenfold: needs an X11 session with a window manager that follows EWMH"))
        << app.errors();
}

// The desktop entries come from their module: the one entry that opens folders is the session's file
// manager, which a first start keeps in the strip.
TEST(X11Session, TheExecutableAdmitsTheSessionsApplicationsReadsItsDesktopEntriesAndQuitsOnSigterm) {
    std::string whyNot;
    const auto server = wrenfold::testing::XServer::start(whyNot);
    if (!server)
        GTEST_SKIP() << whyNot;
    wrenfold::testing::X11TestClient client(server->display());
    ASSERT_NE(client.open("Wrenview", "Photo"), 0u);
    ASSERT_NE(client.open("Wrenview", "Album"), 0u);

    WrenfoldProcess app;
    const auto entries = app.home / ".local/share/applications";
    std::filesystem::create_directories(entries);
    std::ofstream(entries / "org.example.Files.desktop")
        << "[Desktop Entry]\nType=Application\nName=Files\nExec=true %U\nMimeType=inode/directory;\n";
    // Only the private home's entries, whatever this machine has installed.
    const auto shared = app.home / "shared";
    std::filesystem::create_directories(shared);
    ASSERT_TRUE(app.start({}, {{QStringLiteral("DISPLAY"), QString::fromStdString(server->display())},
                               {QStringLiteral("XDG_DATA_DIRS"), QString::fromStdString(shared.string())}}));
    ASSERT_TRUE(
        app.waitFor({"[desktop] the X11 session", "seed done: 1 admitted", "[launch] wrenfold started"}))
        << app.errors();
    EXPECT_TRUE(app.wrote("seeded Finder into keptAppBundleIDsV3")) << app.errors();
    EXPECT_FALSE(app.wrote("no desktop entries are read")) << app.errors();
    std::stringstream maps;
    maps << std::ifstream("/proc/" + std::to_string(app.process.processId()) + "/maps").rdbuf();
    EXPECT_NE(maps.str().find("libwrenfold_desktop_entries.so"), std::string::npos);
    // Beside the toolkit's (none offscreen): the desktop's connection, and one that the readers watching the
    // session share (the settings' and the session's presses), each connection costing the server and the
    // program.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (connectionsOf(server->display(), app.process.processId()) < 2 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(connectionsOf(server->display(), app.process.processId()), 2) << app.errors();
    EXPECT_FALSE(app.wrote("the desktop's settings are not read")) << app.errors();

    app.signal(SIGTERM);
    ASSERT_TRUE(app.finish());
    EXPECT_EQ(app.process.exitCode(), 0) << app.errors();
}

// The toolkit's accessibility bridge asks the session bus before the desktop is connected, while the start
// waits for its readers, rather than as the first panel is shown, before that panel's map request.
TEST(X11Session, TheToolkitsAccessibilityIsAskedBeforeTheDesktopIsConnected) {
    std::string whyNot;
    const auto server = wrenfold::testing::XServer::start(whyNot);
    if (!server)
        GTEST_SKIP() << whyNot;
    const auto bus = wrenfold::testing::PrivateSessionBus::start(whyNot);
    if (!bus)
        GTEST_SKIP() << whyNot;
    // The bus's messages reach the stand-in through the application's dispatch.
    int argc = 1;
    char name[] = "wrenfold_e2e_tests";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    QThread thread;
    thread.start();
    auto* status = new AccessibilityStatus;
    auto asked = status->asked.get_future();
    std::promise<void> looked;
    status->looked = looked.get_future().share();
    status->moveToThread(&thread);
    auto connection = QDBusConnection::connectToBus(bus->address(), QStringLiteral("accessibility-launcher"));
    ASSERT_TRUE(connection.registerService(QStringLiteral("org.a11y.Bus")) &&
                connection.registerVirtualObject(QStringLiteral("/org/a11y/bus"), status));

    WrenfoldProcess app;
    ASSERT_TRUE(app.start({}, {{QStringLiteral("DISPLAY"), QString::fromStdString(server->display())},
                               {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                               {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address()},
                               {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")}}));
    // The program waits for the answer meanwhile: what it has written stays as it was when it asked.
    const bool wasAsked = asked.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    app.drain();
    const bool onDesktopFirst = app.wrote("[desktop] the X11 session");
    looked.set_value();
    EXPECT_TRUE(wasAsked) << app.errors();
    EXPECT_FALSE(onDesktopFirst) << app.errors();
    EXPECT_TRUE(app.waitFor({"[desktop] the X11 session", "[launch] wrenfold started"})) << app.errors();

    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
    connection.unregisterObject(QStringLiteral("/org/a11y/bus"));
    QDBusConnection::disconnectFromBus(QStringLiteral("accessibility-launcher"));
    QMetaObject::invokeMethod(
        status, [status] { delete status; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
}

TEST(X11Session, TheExecutableHoldsTheShowHideShortcutUntilItQuits) {
    std::string whyNot;
    const auto server = wrenfold::testing::XServer::start(whyNot);
    if (!server)
        GTEST_SKIP() << whyNot;
    wrenfold::testing::X11TestClient client(server->display());
    // The default shortcut, Ctrl+Alt+Shift+D, as another client would grab it.
    const std::string grab = "grabkey " + std::to_string(XK_d) + " " +
                             std::to_string(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT);

    WrenfoldProcess app;
    ASSERT_TRUE(app.start({}, {{QStringLiteral("DISPLAY"), QString::fromStdString(server->display())}}));
    ASSERT_TRUE(app.waitFor({"[launch] wrenfold started"})) << app.errors();
    EXPECT_EQ(client.send(grab), "error 10") << "the X server says the combination is taken";

    app.signal(SIGTERM);
    ASSERT_TRUE(app.finish());
    EXPECT_EQ(client.send(grab), "ok");
}

} // namespace
