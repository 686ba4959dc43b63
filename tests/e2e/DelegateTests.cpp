#include "WrenfoldProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int threadsNamed(qint64 pid, const std::string& name) {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        count += comm == name ? 1 : 0;
    }
    return count;
}

// The real executable on the built-in demo: trusted for Accessibility, so the launch starts the window
// tracker, and a SIGTERM still ends it cleanly. Neither Qt Network nor GIO is loaded: they come with the
// first HTTP request and with an X11 session's desktop entries, and the demo has neither.
TEST(Delegate, DemoLaunchStartsTheTrackerWithoutQtNetworkOrGioAndQuitsOnSigterm) {
    wrenfold::testing::WrenfoldProcess app;
    ASSERT_TRUE(app.start({QStringLiteral("--demo")}));
    ASSERT_TRUE(app.waitFor({":app-tracker]", "[launch] wrenfold started"})) << app.errors();
    EXPECT_TRUE(app.wrote("permission launch")) << app.errors();
    std::stringstream maps;
    maps << std::ifstream("/proc/" + std::to_string(app.process.processId()) + "/maps").rdbuf();
    EXPECT_NE(maps.str().find("libQt6Core"), std::string::npos);
    for (const char* unloaded : {"libQt6Network", "libgio-2.0", "libgobject-2.0"})
        EXPECT_EQ(maps.str().find(unloaded), std::string::npos) << unloaded;
    // The chips' labels are drawn by now, with the bundled font, though the system has the same family.
    EXPECT_EQ(maps.str().find("/usr/share/fonts/"), std::string::npos);
    // The panels' large fills share at most two of Qt's pooled threads, however many cores there are.
    EXPECT_LE(threadsNamed(app.process.processId(), "Thread (pooled)"), 2);

    app.signal(SIGTERM);
    ASSERT_TRUE(app.finish());
    EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process.exitCode(), 0) << app.errors();
    EXPECT_TRUE(app.wrote("[terminate] wrenfold stopped")) << app.errors();
}

} // namespace
