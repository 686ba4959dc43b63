#include "WrenfoldProcess.h"
#include "support/XServer.h"
#include "support/XvfbOpenboxSession.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

using wrenfold::testing::WrenfoldProcess;
using wrenfold::testing::X11TestClient;
using wrenfold::testing::XvfbOpenboxSession;

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;
// The strip's top edge lies 8 pt plus its standard height (54) above the bottom edge; a lifted window ends
// 2 pt above that, give or take the 2 pt by which a written frame may differ from the one read back.
constexpr int kLiftedBottom = kScreenHeight - 8 - 54 - 2;
constexpr int kTolerance = 2;

using Frame = XvfbOpenboxSession::Geometry;

// "frame X Y W H" as the test client answers "geometry ID".
std::optional<Frame> parseFrame(const std::optional<std::string>& answer) {
    std::istringstream in(answer.value_or(""));
    std::string word;
    Frame frame;
    if (in >> word >> frame.x >> frame.y >> frame.width >> frame.height && word == "frame")
        return frame;
    return std::nullopt;
}

// With "Keep maximized windows above the taskbar" on, a window the user stretched over the strip without
// maximizing it, filling the screen or tiled against its bottom edge, is shortened to end just above the
// strip; its top edge and width stay.
TEST(X11WindowLift, AWindowStretchedOverTheStripIsShortenedToEndAboveIt) {
    XvfbOpenboxSession session({"1600x1000"});
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    X11TestClient client(session.display().toStdString());
    WrenfoldProcess app;
    std::filesystem::create_directories(app.preferences());
    std::ofstream(app.preferences() / "com.ostrel.wrenfold.v2.json")
        << R"({"com.corvelle.windowLiftEnabled": true, "com.corvelle.taskbarScreen.mode": "followMouse"})";
    // The X client libraries keep allocations until exit that are not the program's.
    ASSERT_TRUE(app.start({}, {{QStringLiteral("DISPLAY"), session.display()},
                               {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                               {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")}}))
        << app.errors();
    // Once the strip reserves its band, the window manager's work area ends above it.
    ASSERT_TRUE(session.waitUntil([&] {
        for (const xcb_window_t strip : session.windowsNamed("Wrenfold strip"))
            if (session.isViewable(strip) && session.cardinals(strip, "_NET_WM_STRUT_PARTIAL").size() == 12)
                return true;
        return false;
    })) << app.errors();

    const struct {
        const char* name;
        Frame stretched;
    } cases[] = {
        // Short of the whole screen, which would be a full-screen window the strip makes way for.
        {"fills the screen down to the bottom edge", {10, 10, kScreenWidth - 20, kScreenHeight - 10}},
        {"left half down to the bottom edge", {0, 0, kScreenWidth / 2, kScreenHeight}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = client.send(std::string("open Wrentest ") + c.name);
        ASSERT_TRUE(answer && answer->starts_with("window ")) << answer.value_or("no answer");
        const std::string id = answer->substr(7);
        ASSERT_TRUE(
            session.waitUntil([&] { return client.isMapped(static_cast<std::uint32_t>(std::stoul(id))); }));
        const Frame& f = c.stretched;
        ASSERT_EQ(client.send("frame " + id + " " + std::to_string(f.x) + " " + std::to_string(f.y) + " " +
                              std::to_string(f.width) + " " + std::to_string(f.height)),
                  "ok");
        std::optional<Frame> now;
        EXPECT_TRUE(session.waitUntil([&] {
            app.drain();
            now = parseFrame(client.send("geometry " + id));
            return now && std::abs(now->bottom() - kLiftedBottom) <= kTolerance;
        })) << "bottom "
            << (now ? now->bottom() : -1) << "\n"
            << app.errors();
        ASSERT_TRUE(now);
        EXPECT_EQ(now->y, f.y);
        EXPECT_EQ(now->x, f.x);
        EXPECT_EQ(now->width, f.width);
        ASSERT_EQ(client.send("close " + id), "ok");
    }
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

} // namespace
