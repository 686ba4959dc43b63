#include "WrenfoldProcess.h"
#include "support/XServer.h"
#include "support/XvfbOpenboxSession.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <time.h>

namespace {

using wrenfold::testing::WrenfoldProcess;
using wrenfold::testing::X11TestClient;
using wrenfold::testing::XvfbOpenboxSession;

struct Stall {
    // When it began, in milliseconds of the monotonic clock the trace stamps its lines with.
    double began = 0;
    double lateMs = 0;
    // How long of the time since the probe's tick before the main thread waited for a CPU, and ran on one;
    // none when the line does not say.
    std::optional<double> runqMs;
    std::optional<double> cpuMs;
};

std::optional<double> member(const std::string& line, const std::string& key) {
    const auto at = line.find("\"" + key + "\":");
    if (at == std::string::npos)
        return std::nullopt;
    return std::stod(line.substr(at + key.size() + 3));
}

// The stalls of the hover trace, as their schedule lines give them.
std::vector<Stall> stalls(const std::filesystem::path& home) {
    std::vector<Stall> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        if (entry.path().filename() != "hover-trace.jsonl")
            continue;
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);) {
            const auto t = member(line, "t");
            const auto lateMs = member(line, "lateMs");
            // The main thread's schedule over a stall comes on a line of its own after the stall's.
            if (line.find("\"kind\":\"stallSchedule\"") == std::string::npos || !t || !lateMs)
                continue;
            found.push_back({.began = *t - *lateMs,
                             .lateMs = *lateMs,
                             .runqMs = member(line, "runqMs"),
                             .cpuMs = member(line, "cpuMs")});
        }
    }
    return found;
}

// The longest the flips may hold up the main loop, from what each stall line says of the main thread: its
// lateness, the part of it the thread stood ready to run while other work had the CPUs (its run-queue wait
// since the probe's tick before), and the time it ran. In every build the thread's own running within one
// stall stays under 50 ms: the program's work in a stall, whatever the machine's load. A build without
// sanitizers keeps the whole lateness under 50 ms as well. The sanitizers' build on a loaded two-core
// machine, as the checks run, spends most of a stall waiting for a CPU: there the lateness less the thread's
// own wait for a CPU is bounded at 250 ms. The strip's hide and show wait for no answer of the X server,
// which the flood of the client's requests and openbox's answers keeps busy; the rest of such a stall is the
// sanitizers' slower work under the load, 20 to 60 ms on that machine and up to about 200 ms at its busiest.
constexpr double kLongestRunningMs = 50.0;
#if defined(__SANITIZE_ADDRESS__)
constexpr double kLongestOwnStallMs = 250.0;
constexpr bool kBoundsWholeLateness = false;
#else
constexpr double kLongestOwnStallMs = 50.0;
constexpr bool kBoundsWholeLateness = true;
#endif
constexpr double kLongestStallMs = 50.0;

double monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Flips {
    int count;
    bool endsFullScreen;
};

class X11FullscreenFlips : public ::testing::TestWithParam<Flips> {};

// A client flipping its window in and out of full screen as fast as it can (a game, a video player) never
// holds up the taskbar's main loop for more than 50 ms, and the strip ends as the window ends: shown beside a
// windowed one, hidden under a full-screen one.
TEST_P(X11FullscreenFlips, NeverStallTheMainLoopAndLeaveTheStripAsTheWindowEnds) {
    const auto [count, endsFullScreen] = GetParam();
    XvfbOpenboxSession session;
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    WrenfoldProcess app;
    // The X client libraries keep allocations until exit that are not the program's.
    ASSERT_TRUE(app.start({}, {{QStringLiteral("DISPLAY"), session.display()},
                               {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                               {QStringLiteral("VUZE_HOVER_TRACE"), QStringLiteral("1")},
                               {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")}}));
    ASSERT_TRUE(app.waitFor({"[launch] wrenfold started"})) << app.errors();
    const auto shownStrip = [&]() -> std::optional<XvfbOpenboxSession::Geometry> {
        for (const xcb_window_t strip : session.windowsNamed("Wrenfold strip")) {
            if (session.isViewable(strip))
                return session.rootGeometry(strip);
        }
        return std::nullopt;
    };
    const auto stripShown = [&] { return shownStrip().has_value(); };
    std::optional<XvfbOpenboxSession::Geometry> launched;
    ASSERT_TRUE(session.waitUntil([&] { return (launched = shownStrip()).has_value(); })) << app.errors();
    // The launch's last work, the status menu, is made a moment after the strip shows (this session has no
    // tray, which the program says once the menu is made).
    ASSERT_TRUE(app.waitFor({"no system tray: the status item is absent"})) << app.errors();
    // The window comes then; the flips start when its chip has joined the strip, and only the stalls that
    // begin after that count.
    X11TestClient client(session.display().toStdString());
    const auto window = client.open("Wrenflip", "Flipping");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(session.waitUntil([&] {
        const auto now = shownStrip();
        return now && now->width > launched->width;
    })) << app.errors();
    const double flipsBegan = monotonicMilliseconds();
    const auto id = std::to_string(window);
    for (int flip = 0; flip < count; ++flip)
        ASSERT_EQ(client.send("fullscreen " + id + (flip % 2 == 0 ? " 1" : " 0")), "ok");
    // Once the window manager has done the last flip, the strip ends as the window does.
    const auto fullScreenAtom = session.atom("_NET_WM_STATE_FULLSCREEN");
    EXPECT_TRUE(session.waitUntil([&] {
        app.drain();
        const auto states = session.cardinals(window, "_NET_WM_STATE");
        return (std::ranges::find(states, fullScreenAtom) != states.end()) == endsFullScreen &&
               stripShown() != endsFullScreen;
    })) << app.errors();

    ASSERT_TRUE(app.endWith(SIGTERM)) << app.errors();
    double longest = 0;
    double longestOwn = 0;
    double longestRunning = 0;
    for (const Stall& stall : stalls(app.home.path())) {
        if (stall.began < flipsBegan)
            continue;
        const std::string when = std::to_string(std::lround(stall.began - flipsBegan)) + " ms into the flips";
        ASSERT_TRUE(stall.runqMs && stall.cpuMs)
            << "a stall schedule line without the main thread's schedule, " << when;
        const double ownMs = stall.lateMs - *stall.runqMs;
        longest = std::max(longest, stall.lateMs);
        longestOwn = std::max(longestOwn, ownMs);
        longestRunning = std::max(longestRunning, *stall.cpuMs);
        const auto said = [&] {
            return "the main loop stalled " + std::to_string(stall.lateMs) + " ms, " +
                   std::to_string(*stall.runqMs) + " ms of it waiting for a CPU and " +
                   std::to_string(*stall.cpuMs) + " ms on one, " + when;
        };
        EXPECT_LE(*stall.cpuMs, kLongestRunningMs) << said();
        EXPECT_LE(ownMs, kLongestOwnStallMs) << said();
        if (kBoundsWholeLateness) {
            EXPECT_LE(stall.lateMs, kLongestStallMs) << said();
        }
    }
    // Kept in the test's report, to follow the margins left under the bounds.
    RecordProperty("longestStallMs", static_cast<int>(std::lround(longest)));
    RecordProperty("longestOwnStallMs", static_cast<int>(std::lround(longestOwn)));
    RecordProperty("longestRunningMs", static_cast<int>(std::lround(longestRunning)));
}

INSTANTIATE_TEST_SUITE_P(EndingWindowedOrFullScreen, X11FullscreenFlips,
                         ::testing::Values(Flips{500, false}, Flips{501, true}),
                         [](const ::testing::TestParamInfo<Flips>& flips) {
                             return flips.param.endsFullScreen ? std::string("EndingFullScreen")
                                                               : std::string("EndingWindowed");
                         });

// The strip's pixels on the screen, as a grab of the display shows them.
std::optional<QImage> grabbed(const WrenfoldProcess& app, const XvfbOpenboxSession::Geometry& strip) {
    const QString shot = QString::fromStdString((app.home.path() / "screen.png").string());
    QProcess grab;
    grab.setProcessEnvironment(app.process.processEnvironment());
    grab.start(QStringLiteral(WRENFOLD_SCREEN_GRAB), {shot});
    QImage image;
    if (!grab.waitForFinished(30000) || grab.exitCode() != 0 || !image.load(shot))
        return std::nullopt;
    return image.copy(strip.x, strip.y, strip.width, strip.height);
}

// Hidden under a full-screen window and shown again when it leaves full screen, twice, the strip comes back
// as it was: on every desktop and above the windows, reserving its band, drawn as before, and taking clicks
// (the capsule, hidden and shown with it, opens the drawer).
TEST(X11FullscreenReturn, TheStripComesBackDrawnKeptAboveAndTakingClicks) {
    XvfbOpenboxSession session;
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    WrenfoldProcess app;
    ASSERT_TRUE(app.start({}, {{QStringLiteral("DISPLAY"), session.display()},
                               {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                               {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")}}));
    ASSERT_TRUE(app.waitFor({"no system tray: the status item is absent"})) << app.errors();
    const auto viewable = [&](const char* title) {
        for (const xcb_window_t window : session.windowsNamed(title)) {
            if (session.isViewable(window))
                return window;
        }
        return xcb_window_t{XCB_WINDOW_NONE};
    };
    const auto stripShown = [&] {
        app.drain();
        return viewable("Wrenfold strip") != XCB_WINDOW_NONE;
    };
    ASSERT_TRUE(session.waitUntil(stripShown)) << app.errors();
    X11TestClient client(session.display().toStdString());
    const auto window = client.open("Wrenreturn", "Returning");
    ASSERT_NE(window, 0u);
    std::optional<XvfbOpenboxSession::Geometry> frame;
    std::optional<QImage> before;
    // Settled with the window's chip: the same pixels in two grabs running.
    ASSERT_TRUE(session.waitUntil([&] {
        app.drain();
        const auto now = session.rootGeometry(viewable("Wrenfold strip"));
        const auto previous = std::exchange(before, now ? grabbed(app, *now) : std::nullopt);
        const bool settled =
            now && frame && now->width == frame->width && before && previous && *before == *previous;
        frame = now;
        return settled;
    })) << app.errors();
    const auto id = std::to_string(window);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(client.send("fullscreen " + id + " 1"), "ok");
        ASSERT_TRUE(session.waitUntil([&] { return !stripShown(); })) << app.errors();
        ASSERT_EQ(client.send("fullscreen " + id + " 0"), "ok");
        ASSERT_TRUE(session.waitUntil(stripShown)) << app.errors();
    }

    const xcb_window_t strip = viewable("Wrenfold strip");
    // The window manager forgot the strip's states when it was withdrawn; it was told them again.
    const auto states = session.cardinals(strip, "_NET_WM_STATE");
    for (const char* state :
         {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_NE(std::ranges::find(states, session.atom(state)), states.end()) << state;
    EXPECT_EQ(session.cardinals(strip, "_NET_WM_DESKTOP"), std::vector<std::uint32_t>{0xFFFFFFFF});
    EXPECT_TRUE(session.waitUntil([&] {
        app.drain();
        return session.cardinals(strip, "_NET_WM_STRUT_PARTIAL").size() == 12;
    }));
    // Drawn again where it stood, as it was.
    std::optional<QImage> after;
    EXPECT_TRUE(session.waitUntil([&] {
        app.drain();
        const auto now = session.rootGeometry(strip);
        after = now ? grabbed(app, *now) : std::nullopt;
        return after && *after == *before;
    })) << "the strip shows other pixels than before the window went full screen";

    const xcb_window_t capsule = viewable("Wrenfold capsule");
    ASSERT_NE(capsule, XCB_WINDOW_NONE);
    const auto capsuleFrame = session.rootGeometry(capsule);
    ASSERT_TRUE(capsuleFrame);
    ASSERT_EQ(client.send("click " + std::to_string(capsuleFrame->x + capsuleFrame->width / 2) + " " +
                          std::to_string(capsuleFrame->y + capsuleFrame->height / 2) + " 1"),
              "ok");
    EXPECT_TRUE(session.waitUntil([&] {
        app.drain();
        return viewable("Wrenfold drawer") != XCB_WINDOW_NONE;
    })) << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

} // namespace
