#include "WrenfoldProcess.h"
#include "support/XvfbOpenboxSession.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <string>
#include <thread>

namespace {

using wrenfold::testing::WrenfoldProcess;
using wrenfold::testing::X11TestClient;
using wrenfold::testing::XvfbOpenboxSession;

// The taskbar on the X11 session, drawing its panels there.
bool startCopyOnSession(WrenfoldProcess& app, const XvfbOpenboxSession& session) {
    // The X client libraries keep allocations until exit that are not the program's.
    return app.start({}, {{QStringLiteral("DISPLAY"), session.display()},
                          {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                          {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")}});
}

std::size_t shownStrips(XvfbOpenboxSession& session) {
    std::size_t shown = 0;
    for (const xcb_window_t window : session.windowsNamed("Wrenfold strip"))
        shown += session.isViewable(window) ? 1 : 0;
    return shown;
}

// A second copy started on the same display asks the first to quit, which it does; one strip remains, the
// second copy's.
TEST(OtherCopy, ASecondCopyOnTheDisplayEndsTheFirstAndOneStripRemains) {
    XvfbOpenboxSession session;
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    WrenfoldProcess first;
    ASSERT_TRUE(startCopyOnSession(first, session));
    ASSERT_TRUE(first.waitFor({"[launch] wrenfold started"})) << first.errors();
    ASSERT_TRUE(session.waitUntil([&] { return shownStrips(session) == 1; }));

    WrenfoldProcess second;
    ASSERT_TRUE(startCopyOnSession(second, session));
    const auto firstPid = std::to_string(first.process.processId());
    ASSERT_TRUE(
        second.waitFor({"发现另一个Corvelle实例，终止它：pid=" + firstPid, "[launch] wrenfold started"}))
        << second.errors();
    // Asked, not forced: it quits as a quit request ends it.
    EXPECT_TRUE(first.endsCleanly()) << first.errors();
    EXPECT_TRUE(session.waitUntil([&] { return shownStrips(session) == 1; }));
    second.drain();
    EXPECT_FALSE(second.wrote("3 秒内未退出")) << second.errors();
    EXPECT_TRUE(second.endWith(SIGTERM)) << second.errors();
}

// The show/hide key stays with the copy that runs: a new copy finds it held by the older one, which it asked
// to quit (here stopped until the new copy runs, so it holds the key at the new copy's start), and takes it
// once the older copy has let it go.
TEST(OtherCopy, ANewCopyTakesTheShowHideKeyOnceTheOlderCopyHasLetItGo) {
    XvfbOpenboxSession session;
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    X11TestClient client(session.display().toStdString());
    // The default shortcut, Ctrl+Alt+Shift+D, as another client would grab it: refused while a copy holds it.
    const auto mask = std::to_string(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT);
    const auto isHeld = [&] {
        if (client.send("grabkey " + std::to_string(XK_d) + " " + mask) == "error 10")
            return true;
        client.send("ungrabkey " + std::to_string(XK_d) + " " + mask);
        return false;
    };
    WrenfoldProcess first;
    ASSERT_TRUE(startCopyOnSession(first, session));
    ASSERT_TRUE(first.waitFor({"[launch] wrenfold started"})) << first.errors();
    ASSERT_TRUE(isHeld());
    first.signal(SIGSTOP);

    WrenfoldProcess second;
    ASSERT_TRUE(startCopyOnSession(second, session));
    ASSERT_TRUE(second.waitFor({"[launch] wrenfold started"})) << second.errors();
    first.signal(SIGCONT);
    EXPECT_TRUE(first.endsCleanly()) << first.errors();
    bool held = false;
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         !held && std::chrono::steady_clock::now() < deadline;) {
        held = isHeld();
        if (!held)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(held) << "nobody holds the key: " << second.errors();
    second.drain();
    EXPECT_FALSE(second.wrote("注册失败")) << second.errors();
    EXPECT_TRUE(second.endWith(SIGTERM)) << second.errors();
    EXPECT_FALSE(isHeld()) << "let go as the copy quit";
}

} // namespace
