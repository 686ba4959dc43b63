#include "TaskbarOnX.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using wrenfold::testing::WrenfoldProcess;
using wrenfold::testing::XvfbOpenboxSession;

constexpr std::uint32_t kStripBandHeight = 62;
constexpr int kMonitorColumns = 1600;

// The bands the shown strips reserve, sorted.
std::vector<std::vector<std::uint32_t>> shownBands(XvfbOpenboxSession& session) {
    std::vector<std::vector<std::uint32_t>> bands;
    for (const xcb_window_t window : session.windowsNamed("Wrenfold strip")) {
        if (!session.isViewable(window))
            continue;
        if (auto strut = session.cardinals(window, "_NET_WM_STRUT_PARTIAL"); strut.size() == 12)
            bands.push_back(std::move(strut));
    }
    std::ranges::sort(bands);
    return bands;
}

// The band a strip reserves along the bottom of the monitor whose columns start at `x`.
std::vector<std::uint32_t> bandFrom(int x) {
    return {0,
            0,
            0,
            kStripBandHeight,
            0,
            0,
            0,
            0,
            0,
            0,
            static_cast<std::uint32_t>(x),
            static_cast<std::uint32_t>(x + kMonitorColumns - 1)};
}

// One X screen shown as two RandR monitors, the taskbar on the session with a strip on every display: a
// monitor removed takes its strip with it, and one added gets its own, while the taskbar runs.
TEST(MonitorChange, TheStripsFollowMonitorsAddedAndRemovedWhileTheTaskbarRuns) {
    XvfbOpenboxSession session({"3200x1000"});
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    ASSERT_TRUE(session.setMonitor("LEFT", 0, kMonitorColumns, 1000, true, true));
    ASSERT_TRUE(session.setMonitor("RIGHT", kMonitorColumns, kMonitorColumns, 1000, false, false));
    WrenfoldProcess app;
    std::filesystem::create_directories(app.preferences());
    std::ofstream(app.preferences() / "com.ostrel.wrenfold.v2.json")
        << R"({"com.corvelle.taskbarScreen.mode": "allScreens"})";
    // The X client libraries keep allocations until exit that are not the program's.
    ASSERT_TRUE(app.start({}, {{QStringLiteral("DISPLAY"), session.display()},
                               {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                               {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")}}))
        << app.errors();
    const auto shows = [&](const std::vector<std::vector<std::uint32_t>>& bands) {
        return session.waitUntil([&] {
            app.drain();
            return shownBands(session) == bands;
        });
    };
    const auto both = std::vector{bandFrom(0), bandFrom(kMonitorColumns)};
    ASSERT_TRUE(shows(both)) << app.errors();

    ASSERT_TRUE(session.deleteMonitor("RIGHT"));
    EXPECT_TRUE(shows({bandFrom(0)})) << app.errors();

    ASSERT_TRUE(session.setMonitor("RIGHT", kMonitorColumns, kMonitorColumns, 1000, false, false));
    EXPECT_TRUE(shows(both)) << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

} // namespace
