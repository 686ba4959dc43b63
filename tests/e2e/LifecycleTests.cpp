#include "WrenfoldProcess.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(Lifecycle, ExitsCleanlyOnSigtermAndSigint) {
    for (int signal : {SIGTERM, SIGINT}) {
        wrenfold::testing::WrenfoldProcess app;
        ASSERT_TRUE(app.start());
        ASSERT_TRUE(app.waitFor({"[launch] wrenfold started"})) << app.errors();
        app.signal(signal);
        ASSERT_TRUE(app.finish());
        EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.process.exitCode(), 0) << "signal " << signal << "\n" << app.errors();
    }
}

} // namespace
