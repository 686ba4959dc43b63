#include "WrenfoldProcess.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using wrenfold::testing::WrenfoldProcess;

// The project's version is the program's, asked for on the command line or written at launch.
TEST(CommandLine, TheProgramKnowsItsVersion) {
    WrenfoldProcess asked;
    ASSERT_TRUE(asked.start({QStringLiteral("--version")}));
    ASSERT_TRUE(asked.endsCleanly()) << asked.errors();
    EXPECT_EQ(asked.process.readAllStandardOutput().trimmed().toStdString(),
              std::string("Wrenfold ") + WRENFOLD_VERSION);

    WrenfoldProcess running;
    ASSERT_TRUE(running.startAndLaunch()) << running.errors();
    EXPECT_TRUE(running.wrote(std::string("permission launch version=") + WRENFOLD_VERSION))
        << running.errors();
    EXPECT_TRUE(running.endWith(SIGTERM)) << running.errors();
}

// The debug console has no menu item: the command line opens it once the taskbar has started.
TEST(CommandLine, TheDebugConsoleOpensFromTheCommandLine) {
    WrenfoldProcess app;
    ASSERT_TRUE(app.start({QStringLiteral("--demo"), QStringLiteral("--debug-console")}));
    EXPECT_TRUE(app.waitFor({"debug console opened", "[launch] wrenfold started"})) << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();

    WrenfoldProcess plain;
    ASSERT_TRUE(plain.startAndLaunch()) << plain.errors();
    EXPECT_TRUE(plain.endWith(SIGTERM)) << plain.errors();
    EXPECT_FALSE(plain.wrote("debug console opened")) << plain.errors();
}

} // namespace
