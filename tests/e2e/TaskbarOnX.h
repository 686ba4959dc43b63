#pragma once

#include "WrenfoldProcess.h"
#include "support/XvfbOpenboxSession.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wrenfold::testing {

// The taskbar on a simulated desktop of `displays` (scenario rectangles), drawing its panels on `session`.
inline bool startTaskbar(WrenfoldProcess& app, const XvfbOpenboxSession& session, const std::string& displays,
                         const std::string& settings = "{}") {
    const auto scenario = app.home / "desktop.json";
    std::ofstream(scenario) << R"({"accessibilityTrusted": true, "displays": [)" << displays << "]}";
    std::filesystem::create_directories(app.preferences());
    std::ofstream(app.preferences() / "com.ostrel.wrenfold.v2.json") << settings;
    // The X client libraries keep allocations until exit that are not the program's.
    return app.start({QStringLiteral("--scenario"), QString::fromStdString(scenario.string())},
                     {{QStringLiteral("DISPLAY"), session.display()},
                      {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                      {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")}});
}

// The real executable on the session with the X platform, reading only the private home's data.
inline bool startWithSharedEntriesOnSession(WrenfoldProcess& app, const XvfbOpenboxSession& session) {
    const auto shared = app.home / "shared";
    std::filesystem::create_directories(shared);
    // The X client libraries keep allocations until exit that are not the program's.
    return app.start({}, {{QStringLiteral("DISPLAY"), session.display()},
                          {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                          {QStringLiteral("XDG_DATA_DIRS"), QString::fromStdString(shared.string())},
                          {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")}}) &&
           app.waitFor({"[launch] wrenfold started"});
}

// The strip panels' client windows once `count` of them are shown with a reserved band.
inline std::vector<xcb_window_t> shownStrips(XvfbOpenboxSession& session, std::size_t count) {
    std::vector<xcb_window_t> strips;
    session.waitUntil([&] {
        strips.clear();
        for (const xcb_window_t window : session.windowsNamed("Wrenfold strip")) {
            if (session.isViewable(window) && session.cardinals(window, "_NET_WM_STRUT_PARTIAL").size() == 12)
                strips.push_back(window);
        }
        return strips.size() == count;
    });
    return strips;
}

} // namespace wrenfold::testing
