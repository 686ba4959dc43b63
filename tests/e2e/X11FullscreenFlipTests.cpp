#include "WrenfoldProcess.h"
#include "support/XServer.h"
#include "support/XvfbOpenboxSession.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The stalls of the hover trace.
std::vector<Stall> stalls(const std::filesystem::path& home) {
    std::vector<Stall> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        if (entry.path().filename() != "hover-trace.jsonl")
            continue;
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);) {
            const auto t = member(line, "t");
            const auto lateMs = member(line, "lateMs");
            if (line.find("\"kind\":\"stall\"") == std::string::npos || !t || !lateMs)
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
// machine, as the checks run, spends most of a stall waiting for a CPU or for the X server, which the flood
// of the client's requests and openbox's answers keeps busy and which the same load slows: there the lateness
// less the thread's own wait for a CPU is bounded at 400 ms, far under the seconds the flips took when each
// did its own round trips.
constexpr double kLongestRunningMs = 50.0;
#if defined(__SANITIZE_ADDRESS__)
constexpr double kLongestOwnStallMs = 400.0;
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
            << "a stall line without the main thread's schedule, " << when;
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

} // namespace
