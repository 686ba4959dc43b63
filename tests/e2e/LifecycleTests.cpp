#include "WrenfoldProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace {

// wrenfold running offscreen with a private home, and what it has written to standard error so far.
struct RunningWrenfold {
    wrenfold::testing::TempDir home;
    QProcess process;
    std::string err;

    std::filesystem::path preferences() const { return home / "Library/Preferences"; }
    std::filesystem::path logs() const { return home / "Library/Logs/com.ostrel.wrenfold.v2"; }

    bool launch() {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setReadChannel(QProcess::StandardError);
        process.start(QStringLiteral(WRENFOLD_EXECUTABLE), {});
        return process.waitForStarted(30000);
    }
    // Waits until standard error holds `text`; false when the process ends or goes quiet for 30 s first.
    bool waitFor(const std::string& text) {
        while (err.find(text) == std::string::npos) {
            if (!process.waitForReadyRead(30000))
                return false;
            err += process.readAllStandardError().toStdString();
        }
        return true;
    }
    bool start() { return launch() && waitFor("[launch] wrenfold started"); }
    // Sends the signal and waits for the process to end: true when it ended normally with status 0.
    bool endWith(int signal) {
        ::kill(static_cast<pid_t>(process.processId()), signal);
        const bool ended = process.waitForFinished(30000);
        err += process.readAllStandardError().toStdString();
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
};

TEST(Lifecycle, EachQuitSignalTakesTheShutdownPath) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        RunningWrenfold app;
        ASSERT_TRUE(app.start()) << app.err;
        EXPECT_TRUE(app.endWith(signal)) << "signal " << signal << "\n" << app.err;
        EXPECT_NE(app.err.find("[terminate] wrenfold stopped"), std::string::npos) << app.err;
    }
}

TEST(Lifecycle, ASignalDuringStartUpAlsoTakesTheShutdownPath) {
    RunningWrenfold app;
    ASSERT_TRUE(app.launch());
    // Written while the desktop is being built, before the delegate launches.
    ASSERT_TRUE(app.waitFor("[scenario]")) << app.err;
    EXPECT_TRUE(app.endWith(SIGHUP)) << app.err;
    EXPECT_NE(app.err.find("[terminate] wrenfold stopped"), std::string::npos) << app.err;
}

// Files nobody should have put where the program keeps its own: it starts, says so, and quits on request.
TEST(Lifecycle, HostileFilesNeitherCrashNorHangStartOrQuit) {
    struct Case {
        const char* name;
        std::function<void(const RunningWrenfold&)> plant;
        const char* logged;
    };
    const auto fifo = [](const std::filesystem::path& path) {
        std::filesystem::create_directories(path.parent_path());
        ::mkfifo(path.c_str(), 0600);
    };
    const Case cases[] = {
        {"a settings file 30,000 levels deep",
         [](const RunningWrenfold& app) {
             std::filesystem::create_directories(app.preferences());
             std::ofstream(app.preferences() / "com.ostrel.wrenfold.v2.json")
                 << "{\"a\":" << std::string(30'000, '[') << std::string(30'000, ']') << "}";
         },
         "was damaged (nested deeper than 128 levels"},
        {"a FIFO at the settings file",
         [&](const RunningWrenfold& app) { fifo(app.preferences() / "com.ostrel.wrenfold.v2.json"); },
         "is kept in memory only"},
        {"a FIFO at the issue log", [&](const RunningWrenfold& app) { fifo(app.logs() / "issues.jsonl"); },
         "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunningWrenfold app;
        c.plant(app);
        ASSERT_TRUE(app.start()) << app.err;
        EXPECT_TRUE(app.endWith(SIGTERM)) << app.err;
        EXPECT_NE(app.err.find(c.logged), std::string::npos) << app.err;
    }
}

TEST(Lifecycle, WithoutATrayTheStatusMenuSaysSoOnceAndTheWelcomeGuideIsOffered) {
    RunningWrenfold app;
    ASSERT_TRUE(app.start()) << app.err;
    EXPECT_TRUE(app.waitFor("no system tray")) << app.err;
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.err;
    // The guide was offered, not yet answered: the next start offers it again.
    std::ifstream preferences(app.preferences() / "com.ostrel.wrenfold.v2.json");
    const std::string stored((std::istreambuf_iterator<char>(preferences)), {});
    EXPECT_EQ(stored.find("hasSeenWelcome"), std::string::npos) << stored;
}

TEST(Lifecycle, TheStripOrderSavedWhileRunningIsOnDiskOnceTheProgramHasQuit) {
    RunningWrenfold app;
    ASSERT_TRUE(app.start()) << app.err;
    EXPECT_TRUE(app.waitFor("no system tray")) << app.err;
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.err;
    // Settings are written off the main thread; quitting waits for them.
    std::ifstream preferences(app.preferences() / "com.ostrel.wrenfold.v2.json");
    const std::string stored((std::istreambuf_iterator<char>(preferences)), {});
    EXPECT_NE(stored.find("stripLiveOrderBootTime"), std::string::npos) << stored;
}

} // namespace
