#include "WrenfoldProcess.h"
#include "support/XServer.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <sys/utsname.h>
#include <xcb/res.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
                               {QStringLiteral("XDG_DATA_DIRS"), QString::fromStdString(shared.string())},
                               {QStringLiteral("VUZE_INVENTORY_LOG"), QStringLiteral("1")}}));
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

    // The inventory log's session names the system with its version, the kernel's release among it.
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    std::string sessionStart;
    for (const auto& file : std::filesystem::recursive_directory_iterator(app.home.path())) {
        if (file.path().filename() != "window-inventory.jsonl")
            continue;
        std::ifstream lines(file.path());
        for (std::string line; std::getline(lines, line);)
            if (line.contains("\"sessionStart\""))
                sessionStart = line;
    }
    EXPECT_TRUE(sessionStart.contains(std::string(system.release) + "\"")) << sessionStart;
    EXPECT_FALSE(sessionStart.contains("\"operatingSystem\":\"Linux\"")) << sessionStart;
}

// On a desktop of many windows the panels come first and the windows' facts are read after them: the
// applications are admitted all the same.
TEST(X11Session, ADesktopOfManyWindowsHasItsApplicationsReadAfterThePanels) {
    std::string whyNot;
    const auto server = wrenfold::testing::XServer::start(whyNot);
    if (!server)
        GTEST_SKIP() << whyNot;
    wrenfold::testing::X11TestClient viewer(server->display());
    wrenfold::testing::X11TestClient editor(server->display());
    for (int i = 0; i < 60; ++i) {
        ASSERT_NE(viewer.open("Wrenview", "Photo " + std::to_string(i)), 0u);
        ASSERT_NE(editor.open("Wrenedit", "Note " + std::to_string(i)), 0u);
    }

    WrenfoldProcess app;
    ASSERT_TRUE(app.start({}, {{QStringLiteral("DISPLAY"), QString::fromStdString(server->display())}}));
    ASSERT_TRUE(app.waitFor({"[launch] wrenfold started", "seed done: 2 admitted"})) << app.errors();
    app.signal(SIGTERM);
    ASSERT_TRUE(app.finish());
    EXPECT_EQ(app.process.exitCode(), 0) << app.errors();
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
