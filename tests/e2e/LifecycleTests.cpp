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

// A quit signal in the first moments, before the program could have set anything up, still quits cleanly
// through the shutdown path: one already waiting as the process begins, and one sent while the toolkit loads
// its plugins (the first thing it writes when asked to report them).
TEST(Lifecycle, AQuitSignalAtTheVeryStartTakesTheShutdownPath) {
    for (int signal : {SIGTERM, SIGINT}) {
        for (int round = 0; round < 2; ++round) {
            WrenfoldProcess waiting;
            ASSERT_TRUE(waiting.startWithSignalWaiting(signal));
            EXPECT_TRUE(waiting.endsCleanly()) << "signal " << signal << "\n" << waiting.errors();
            EXPECT_TRUE(waiting.wrote("[signals] received signal " + std::to_string(signal)))
                << waiting.errors();
            EXPECT_TRUE(waiting.wrote("[terminate] wrenfold stopped")) << waiting.errors();

            WrenfoldProcess starting;
            ASSERT_TRUE(starting.start({QStringLiteral("--demo")},
                                       {{QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1")}}));
            ASSERT_TRUE(starting.waitForOutput());
            EXPECT_TRUE(starting.endWith(signal)) << "signal " << signal << "\n" << starting.errors();
            EXPECT_TRUE(starting.wrote("[signals] received signal " + std::to_string(signal)))
                << starting.errors();
            EXPECT_TRUE(starting.wrote("[terminate] wrenfold stopped")) << starting.errors();
        }
    }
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

// Settings an earlier version kept under ~/Library move to the XDG folder at start and are used from there.
TEST(Lifecycle, SettingsLeftInTheLibraryMoveOnceAndAreUsed) {
    WrenfoldProcess app;
    const auto earlier = app.home / "Library/Preferences/com.ostrel.wrenfold.v2.json";
    std::filesystem::create_directories(earlier.parent_path());
    std::ofstream(earlier) << R"({"com.corvelle.feedbackEndpoint":"https://feedback.example/earlier"})";
    ASSERT_TRUE(app.startAndLaunch()) << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
    EXPECT_TRUE(app.wrote("[paths] moved")) << app.errors();
    EXPECT_FALSE(std::filesystem::exists(app.home / "Library"));
    std::ifstream preferences(app.preferences() / "com.ostrel.wrenfold.v2.json");
    const std::string stored((std::istreambuf_iterator<char>(preferences)), {});
    EXPECT_NE(stored.find("https://feedback.example/earlier"), std::string::npos) << stored;
}
