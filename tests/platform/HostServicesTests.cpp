#include "platform/host/HostClock.h"
#include "platform/host/HostThreadSchedule.h"
#include "platform/host/ProcessEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <time.h>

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

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Each reading is the kernel's fresh account, in seconds, although the file stays open between readings.
TEST(HostServices, ThreadScheduleFollowsTheThreadsTimeOnTheCpu) {
    HostThreadSchedule schedule;
    const auto before = schedule.times();
    ASSERT_TRUE(before.has_value()) << "the kernel keeps no scheduling statistics";
    const double spinFrom = threadCpuSeconds();
    while (threadCpuSeconds() - spinFrom < 0.03) {
    }
    const auto after = schedule.times();
    ASSERT_TRUE(after.has_value());
    EXPECT_GE(after->onCpu - before->onCpu, 0.025);
    EXPECT_LT(after->onCpu - before->onCpu, 2.0);
    EXPECT_GE(after->waitingForCpu, before->waitingForCpu);
}

} // namespace
