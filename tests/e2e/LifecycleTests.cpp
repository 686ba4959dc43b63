#include "WrenfoldProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace {

using wrenfold::testing::WrenfoldProcess;

TEST(Lifecycle, EachQuitSignalTakesTheShutdownPath) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        WrenfoldProcess app;
        ASSERT_TRUE(app.startAndLaunch()) << app.errors();
        EXPECT_TRUE(app.endWith(signal)) << "signal " << signal << "\n" << app.errors();
        EXPECT_TRUE(app.wrote("[terminate] wrenfold stopped")) << app.errors();
    }
}

TEST(Lifecycle, ASignalDuringStartUpAlsoTakesTheShutdownPath) {
    WrenfoldProcess app;
    ASSERT_TRUE(app.start({QStringLiteral("--demo")}));
    // Written while the desktop is being built, before the delegate launches.
    ASSERT_TRUE(app.waitFor({"[scenario]"})) << app.errors();
    EXPECT_TRUE(app.endWith(SIGHUP)) << app.errors();
    EXPECT_TRUE(app.wrote("[terminate] wrenfold stopped")) << app.errors();
}

// Files nobody should have put where the program keeps its own: it starts, says so, and quits on request.
TEST(Lifecycle, HostileFilesNeitherCrashNorHangStartOrQuit) {
    struct Case {
        const char* name;
        std::function<void(const WrenfoldProcess&)> plant;
        const char* logged;
    };
    const auto fifo = [](const std::filesystem::path& path) {
        std::filesystem::create_directories(path.parent_path());
        ::mkfifo(path.c_str(), 0600);
    };
    const Case cases[] = {
        {"a settings file 30,000 levels deep",
         [](const WrenfoldProcess& app) {
             std::filesystem::create_directories(app.preferences());
             std::ofstream(app.preferences() / "com.ostrel.wrenfold.v2.json")
                 << "{\"a\":" << std::string(30'000, '[') << std::string(30'000, ']') << "}";
         },
         "was damaged (nested deeper than 128 levels"},
        {"a FIFO at the settings file",
         [&](const WrenfoldProcess& app) { fifo(app.preferences() / "com.ostrel.wrenfold.v2.json"); },
         "is kept in memory only"},
        {"a FIFO at the issue log", [&](const WrenfoldProcess& app) { fifo(app.logs() / "issues.jsonl"); },
         "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WrenfoldProcess app;
        c.plant(app);
        ASSERT_TRUE(app.startAndLaunch()) << app.errors();
        EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
        EXPECT_TRUE(app.wrote(c.logged)) << app.errors();
    }
}

// One run that quits normally: the tray's absence is said once, the guide is offered but not yet answered (so
// the next start offers it again), and the strip order, written off the main thread, is on disk once the
// program has quit.
TEST(Lifecycle, AQuitKeepsWhatWasSavedAndLeavesTheWelcomeGuideUnanswered) {
    WrenfoldProcess app;
    ASSERT_TRUE(app.startAndLaunch()) << app.errors();
    EXPECT_TRUE(app.waitFor({"no system tray"})) << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
    std::ifstream preferences(app.preferences() / "com.ostrel.wrenfold.v2.json");
    const std::string stored((std::istreambuf_iterator<char>(preferences)), {});
    EXPECT_EQ(stored.find("hasSeenWelcome"), std::string::npos) << stored;
    EXPECT_NE(stored.find("stripLiveOrderBootTime"), std::string::npos) << stored;
}

} // namespace
