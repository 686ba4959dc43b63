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

// The stalls of the hover trace, each as when it began and how late the main loop came ("lateMs"), in
// milliseconds of the monotonic clock the trace stamps its lines with.
std::vector<std::pair<double, double>> stalls(const std::filesystem::path& home) {
    std::vector<std::pair<double, double>> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        if (entry.path().filename() != "hover-trace.jsonl")
            continue;
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);) {
            const auto t = line.find("\"t\":");
            const auto late = line.find("\"lateMs\":");
            if (line.find("\"kind\":\"stall\"") == std::string::npos || t == std::string::npos ||
                late == std::string::npos)
                continue;
            const double lateMs = std::stod(line.substr(late + 9));
            found.emplace_back(std::stod(line.substr(t + 4)) - lateMs, lateMs);
        }
    }
    return found;
}

// The longest stall the flips may cause. The sanitizers' build makes the strip's one hide and one return
// (its show, paint and relayout after its band changes) last two to five times as long on a busy machine;
// there the bound still tells the stalls that grow with the flips (seconds long when every flip's Space
// change was handled on its own) from that one-time work.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kLongestStallMs = 400.0;
#else
constexpr double kLongestStallMs = 50.0;
#endif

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
    for (const auto& [began, lateMs] : stalls(app.home.path())) {
        if (began >= flipsBegan) {
            longest = std::max(longest, lateMs);
            EXPECT_LE(lateMs, kLongestStallMs)
                << "the main loop stalled " << began - flipsBegan << " ms into the flips";
        }
    }
    // Kept in the test's report, to follow the margin left under the bound.
    RecordProperty("longestStallMs", static_cast<int>(std::lround(longest)));
}

INSTANTIATE_TEST_SUITE_P(EndingWindowedOrFullScreen, X11FullscreenFlips,
                         ::testing::Values(Flips{500, false}, Flips{501, true}),
                         [](const ::testing::TestParamInfo<Flips>& flips) {
                             return flips.param.endsFullScreen ? std::string("EndingFullScreen")
                                                               : std::string("EndingWindowed");
                         });

} // namespace
