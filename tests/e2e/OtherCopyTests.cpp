#include "WrenfoldProcess.h"
#include "support/XvfbOpenboxSession.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>

namespace {

using wrenfold::testing::WrenfoldProcess;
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

} // namespace
