#include "WrenfoldProcess.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The real executable on the built-in demo: trusted for Accessibility, so the launch starts the window
// tracker, and a SIGTERM still ends it cleanly.
TEST(Delegate, DemoLaunchStartsTheTrackerAndQuitsOnSigterm) {
    wrenfold::testing::WrenfoldProcess app;
    ASSERT_TRUE(app.start({QStringLiteral("--demo")}));
    ASSERT_TRUE(app.waitFor({":app-tracker]", "[launch] wrenfold started"})) << app.errors();
    EXPECT_TRUE(app.wrote("permission launch")) << app.errors();

    app.signal(SIGTERM);
    ASSERT_TRUE(app.finish());
    EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process.exitCode(), 0) << app.errors();
    EXPECT_TRUE(app.wrote("[terminate] wrenfold stopped")) << app.errors();
}

} // namespace
