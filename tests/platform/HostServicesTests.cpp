#include "platform/host/HostClock.h"
#include "platform/host/ProcessEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace wrenfold::platform;

namespace {

TEST(HostServices, ProcessEnvironmentUnsetAlsoLeavesTheProcess) {
    ::setenv("WRENFOLD_TEST_VARIABLE", "x", 1);
    ProcessEnvironment environment;
    EXPECT_EQ(environment.value("WRENFOLD_TEST_VARIABLE"), "x");
    environment.unset("WRENFOLD_TEST_VARIABLE");
    EXPECT_EQ(std::getenv("WRENFOLD_TEST_VARIABLE"), nullptr);
}

TEST(HostServices, UptimeNeverGoesBack) {
    HostClock clock;
    const auto first = clock.uptime();
    EXPECT_GE(clock.uptime(), first);
    EXPECT_GT(clock.now().secondsSince1970, 1.7e9);
}

} // namespace
