#include "TwoMonitors.h"
#include "WrenfoldProcess.h"
#include "support/XServer.h"
#include "support/XvfbOpenboxSession.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

std::string frameCommand(const std::string& id, const Frame& f) {
    return "frame " + id + " " + std::to_string(f.x) + " " + std::to_string(f.y) + " " +
           std::to_string(f.width) + " " + std::to_string(f.height);
}

// How many strips are shown with their bands reserved.
std::size_t stripsShown(XvfbOpenboxSession& session) {
    std::size_t shown = 0;
    for (const xcb_window_t strip : session.windowsNamed("Wrenfold strip"))
        if (session.isViewable(strip) && session.cardinals(strip, "_NET_WM_STRUT_PARTIAL").size() == 12)
            ++shown;
    return shown;
}

bool stripShown(XvfbOpenboxSession& session) {
    return stripsShown(session) > 0;
}

// The taskbar on the session with "Keep maximized windows above the taskbar" on, once its strip reserves its
// band (the window manager's work area then ends above it). Traced, it writes each session's changes.
::testing::AssertionResult startWithLift(WrenfoldProcess& app, XvfbOpenboxSession& session,
                                         bool traced = false, std::size_t strips = 1) {
    std::filesystem::create_directories(app.preferences());
    std::ofstream(app.preferences() / "com.ostrel.wrenfold.v2.json")
        << R"({"com.corvelle.windowLiftEnabled": true, "com.corvelle.taskbarScreen.mode": ")"
        << (strips > 1 ? "allScreensPerDisplay" : "followMouse") << R"("})";
    // The X client libraries keep allocations until exit that are not the program's.
    if (!app.start({}, {{QStringLiteral("DISPLAY"), session.display()},
                        {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                        {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")},
                        {QStringLiteral("VUZE_WINDOW_LIFT_TRACE"),
                         traced ? QStringLiteral("1") : QStringLiteral("0")}}))
        return ::testing::AssertionFailure() << "no start: " << app.errors();
    if (!session.waitUntil([&] { return stripsShown(session) == strips; }))
        return ::testing::AssertionFailure() << "no strip: " << app.errors();
    return ::testing::AssertionSuccess();
}

// A window of the client's, mapped; its id as the client names it (empty when it failed).
std::string openMapped(XvfbOpenboxSession& session, X11TestClient& client, const std::string& title) {
    const auto answer = client.send("open Wrentest " + title);
    if (!answer || !answer->starts_with("window "))
        return {};
    const std::string id = answer->substr(7);
    if (!session.waitUntil([&] { return client.isMapped(static_cast<std::uint32_t>(std::stoul(id))); }))
        return {};
    return id;
}

// Waits for the window's frame to satisfy `holds`; the last frame read.
std::optional<Frame> waitForFrame(XvfbOpenboxSession& session, WrenfoldProcess& app, X11TestClient& client,
                                  const std::string& id, const std::function<bool(const Frame&)>& holds) {
    std::optional<Frame> now;
    session.waitUntil([&] {
        app.drain();
        now = parseFrame(client.send("geometry " + id));
        return now && holds(*now);
    });
    return now;
}

bool endsAboveTheStrip(const Frame& frame) {
    return std::abs(frame.bottom() - kLiftedBottom) <= kTolerance;
}

// With "Keep maximized windows above the taskbar" on, a window the user stretched over the strip without
// maximizing it, filling the screen or tiled against its bottom edge, is shortened to end just above the
// strip; its top edge and width stay.
TEST(X11WindowLift, AWindowStretchedOverTheStripIsShortenedToEndAboveIt) {
    XvfbOpenboxSession session({"1600x1000"});
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    X11TestClient client(session.display().toStdString());
    WrenfoldProcess app;
    ASSERT_TRUE(startWithLift(app, session));

    const struct {
        const char* name;
        Frame stretched;
    } cases[] = {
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

// A window resized to cover the whole display, title bar and all, while another application is in front, is
// an ordinary window when it is activated: lifted, with the strip kept, not taken for a full-screen one.
TEST(X11WindowLift, AWindowCoveringTheDisplayWithItsTitleBarIsLiftedWhenActivated) {
    XvfbOpenboxSession session({"1600x1000"});
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    X11TestClient covering(session.display().toStdString());
    X11TestClient other(session.display().toStdString());
    WrenfoldProcess app;
    ASSERT_TRUE(startWithLift(app, session));
    const auto id = openMapped(session, covering, "covering");
    ASSERT_FALSE(id.empty());
    ASSERT_FALSE(openMapped(session, other, "in front").empty());

    const Frame whole{0, 0, kScreenWidth, kScreenHeight};
    ASSERT_EQ(covering.send(frameCommand(id, whole)), "ok");
    const auto covered = waitForFrame(session, app, covering, id, [&](const Frame& f) {
        return f.x == whole.x && f.y == whole.y && f.width == whole.width && f.height == whole.height;
    });
    ASSERT_TRUE(covered && covered->height == kScreenHeight) << app.errors();
    ASSERT_EQ(covering.send("activate " + id), "ok");

    const auto lifted = waitForFrame(session, app, covering, id, endsAboveTheStrip);
    EXPECT_TRUE(lifted && endsAboveTheStrip(*lifted)) << "bottom " << (lifted ? lifted->bottom() : -1) << "\n"
                                                      << app.errors();
    EXPECT_TRUE(stripShown(session)) << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

// A window that takes heights only in steps (a terminal's rows) is lifted to the last step above the strip
// and kept lifted; the taskbar puts it back as it quits. (Steps under 12 pixels, so that the window stretched
// down to the bottom edge still fills the screen once the window manager has rounded its height.)
TEST(X11WindowLift, AWindowOfSteppedHeightsIsLiftedToAStepAboveTheStripAndPutBackAtQuit) {
    constexpr int kStep = 11;
    XvfbOpenboxSession session({"1600x1000"});
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    X11TestClient client(session.display().toStdString());
    WrenfoldProcess app;
    ASSERT_TRUE(startWithLift(app, session, true));
    const auto id = openMapped(session, client, "rows");
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(client.send("rows " + id + " " + std::to_string(kStep)), "ok");
    const Frame stretched{10, 10, kScreenWidth - 20, kScreenHeight - 10};
    ASSERT_EQ(client.send(frameCommand(id, stretched)), "ok");

    // Within a step of the strip, never over it.
    const auto aboveTheStrip = [](const Frame& f) {
        return f.bottom() <= kLiftedBottom + kTolerance && f.bottom() > kLiftedBottom - kStep;
    };
    // Settled there, and not taken for moved by someone else.
    ASSERT_TRUE(app.waitFor({"to=lifted(reliftCount:0)"})) << app.errors();
    const auto lifted = waitForFrame(session, app, client, id, aboveTheStrip);
    ASSERT_TRUE(lifted && aboveTheStrip(*lifted)) << "bottom " << (lifted ? lifted->bottom() : -1) << "\n"
                                                  << app.errors();
    EXPECT_FALSE(app.wrote("reason=externalFrame")) << app.errors();
    EXPECT_EQ(lifted->y, stretched.y);
    EXPECT_EQ(lifted->width, stretched.width);

    ASSERT_TRUE(app.endWith(SIGTERM)) << app.errors();
    // Back to its own height: a whole number of steps, within a step of the bottom edge.
    const auto restored = parseFrame(client.send("geometry " + id));
    ASSERT_TRUE(restored);
    EXPECT_GT(restored->bottom(), kScreenHeight - kStep) << app.errors();
    EXPECT_EQ(restored->y, stretched.y);
}

// How often the program has written `text` so far.
std::size_t timesWritten(const WrenfoldProcess& app, const std::string& text) {
    std::size_t count = 0;
    const std::string written = app.errors();
    for (auto at = written.find(text); at != std::string::npos; at = written.find(text, at + text.size()))
        ++count;
    return count;
}

// A lifted window that goes full screen and comes back is still followed: put back and lifted again above the
// strip that came back with it, settled there, and put back exactly where it was at quit.
TEST(X11WindowLift, ALiftedWindowBackFromFullScreenIsStillFollowed) {
    XvfbOpenboxSession session({"1600x1000"});
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    X11TestClient client(session.display().toStdString());
    WrenfoldProcess app;
    ASSERT_TRUE(startWithLift(app, session, true));
    const auto id = openMapped(session, client, "away and back");
    ASSERT_FALSE(id.empty());
    const Frame stretched{10, 10, kScreenWidth - 20, kScreenHeight - 10};
    ASSERT_EQ(client.send(frameCommand(id, stretched)), "ok");
    // Settled, not on its way: full screen in the middle of the lift takes the window out of lift's care.
    const std::string settled = "to=lifted(reliftCount:0)";
    ASSERT_TRUE(app.waitFor({settled})) << app.errors();
    const auto lifted = waitForFrame(session, app, client, id, endsAboveTheStrip);
    ASSERT_TRUE(lifted && endsAboveTheStrip(*lifted)) << app.errors();

    ASSERT_EQ(client.send("fullscreen " + id + " 1"), "ok");
    ASSERT_TRUE(session.waitUntil([&] { return !stripShown(session); })) << app.errors();
    ASSERT_EQ(client.send("fullscreen " + id + " 0"), "ok");
    ASSERT_TRUE(session.waitUntil([&] { return stripShown(session); })) << app.errors();
    // Lifted a second time, and settled: the window is back where lift put it before full screen, so only the
    // session says it was put back and lifted again.
    ASSERT_TRUE(session.waitUntil([&] {
        app.drain();
        return timesWritten(app, settled) == 2;
    })) << app.errors();
    const auto again = waitForFrame(session, app, client, id, endsAboveTheStrip);
    ASSERT_TRUE(again && endsAboveTheStrip(*again)) << app.errors();
    EXPECT_EQ(again->y, stretched.y);

    ASSERT_TRUE(app.endWith(SIGTERM)) << app.errors();
    EXPECT_EQ(client.send("geometry " + id), "frame 10 10 1580 990") << app.errors();
}

// A quit while a lift is under way puts the window back where it was, not where the window manager would
// push a window that grows back over the strip.
TEST(X11WindowLift, AQuitDuringALiftPutsTheWindowBackWhereItWas) {
    XvfbOpenboxSession session({"1600x1000"});
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    X11TestClient client(session.display().toStdString());
    WrenfoldProcess app;
    ASSERT_TRUE(startWithLift(app, session, true));
    const auto id = openMapped(session, client, "cut short");
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(client.send(frameCommand(id, {10, 10, kScreenWidth - 20, kScreenHeight - 10})), "ok");
    ASSERT_TRUE(app.waitFor({"lift trace begin"})) << app.errors();
    // On its way down from the bottom edge.
    ASSERT_TRUE(waitForFrame(session, app, client, id, [](const Frame& f) {
        return f.bottom() < kScreenHeight;
    })) << app.errors();

    ASSERT_TRUE(app.endWith(SIGTERM)) << app.errors();
    EXPECT_EQ(client.send("geometry " + id), "frame 10 10 1580 990") << app.errors();
}

// On two displays, a window covering one of them, activated there, is lifted above that display's strip, and
// the window lifted on the other display stays lifted: nothing takes the strip away from either.
TEST(X11WindowLift, AWindowCoveringOneOfTwoDisplaysLeavesTheOthersLiftedWindowLifted) {
    XvfbOpenboxSession session({"3200x1000"});
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    ASSERT_TRUE(wrenfold::testing::splitIntoTwoMonitors(session, {kScreenHeight, kScreenHeight}));
    X11TestClient liftedClient(session.display().toStdString());
    X11TestClient coveringClient(session.display().toStdString());
    WrenfoldProcess app;
    ASSERT_TRUE(startWithLift(app, session, true, 2));

    const auto lifted = openMapped(session, liftedClient, "on the right");
    ASSERT_FALSE(lifted.empty());
    ASSERT_EQ(liftedClient.send(
                  frameCommand(lifted, {kScreenWidth + 10, 10, kScreenWidth - 20, kScreenHeight - 10})),
              "ok");
    ASSERT_TRUE(app.waitFor({"to=lifted(reliftCount:0)"})) << app.errors();
    ASSERT_TRUE(waitForFrame(session, app, liftedClient, lifted, endsAboveTheStrip)) << app.errors();

    const auto covering = openMapped(session, coveringClient, "on the left");
    ASSERT_FALSE(covering.empty());
    ASSERT_EQ(liftedClient.send("activate " + lifted), "ok");
    const Frame whole{0, 0, kScreenWidth, kScreenHeight};
    ASSERT_EQ(coveringClient.send(frameCommand(covering, whole)), "ok");
    ASSERT_TRUE(waitForFrame(session, app, coveringClient, covering, [](const Frame& f) {
        return f.width == kScreenWidth && f.bottom() == kScreenHeight;
    })) << app.errors();
    ASSERT_EQ(coveringClient.send("activate " + covering), "ok");

    const auto coveringLifted = waitForFrame(session, app, coveringClient, covering, endsAboveTheStrip);
    EXPECT_TRUE(coveringLifted && endsAboveTheStrip(*coveringLifted)) << app.errors();
    EXPECT_EQ(stripsShown(session), 2u);
    const auto stillLifted = parseFrame(liftedClient.send("geometry " + lifted));
    EXPECT_TRUE(stillLifted && endsAboveTheStrip(*stillLifted))
        << "bottom " << (stillLifted ? stillLifted->bottom() : -1) << "\n"
        << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

} // namespace
