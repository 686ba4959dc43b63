#include "model/HoverPollThrottle.h"

#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"

#include <gtest/gtest.h>

using namespace wrenfold;
using Kind = HoverPollThrottle::Answer::Kind;

namespace {

TEST(HoverPollThrottle, RequestsInsideTheIntervalScheduleOneTrailingRun) {
    HoverPollThrottle throttle;
    EXPECT_EQ(throttle.request(10.0).kind, Kind::runNow);
    const auto trailing = throttle.request(10.010);
    EXPECT_EQ(trailing.kind, Kind::scheduleTrailing);
    EXPECT_NEAR(trailing.delay, 1.0 / 30.0 - 0.010, 1e-9);
    EXPECT_EQ(throttle.request(10.020).kind, Kind::drop);
    EXPECT_EQ(throttle.request(10.030).kind, Kind::drop);

    throttle.trailingRunFired(10.034);
    EXPECT_EQ(throttle.request(10.040).kind, Kind::scheduleTrailing) << "the trailing run counts as a run";
    throttle.reset();
    EXPECT_EQ(throttle.request(10.041).kind, Kind::runNow);
}

// The orchestrator's loop on virtual time: a burst of requests every 2 ms for one second.
TEST(HoverPollThrottle, ABurstRunsAtMostThirtyTimesASecondPlusOneTrailingRun) {
    platform::VirtualClock clock;
    platform::VirtualScheduler scheduler(clock);
    HoverPollThrottle throttle;
    platform::TimerHandle trailing;
    int runs = 0;
    double lastRunAt = 0;
    auto poll = [&] {
        ++runs;
        lastRunAt = clock.uptime();
    };
    auto request = [&] {
        const auto answer = throttle.request(clock.mediaTime());
        if (answer.kind == Kind::runNow)
            poll();
        if (answer.kind == Kind::scheduleTrailing) {
            trailing = scheduler.after(answer.delay, [&] {
                throttle.trailingRunFired(clock.mediaTime());
                poll();
            });
        }
    };
    const double start = clock.uptime();
    std::vector<platform::TimerHandle> ticks;
    for (int i = 0; i < 500; ++i)
        ticks.push_back(scheduler.after(i * 0.002, request));
    scheduler.advance(2.0);

    EXPECT_LE(runs, 31);
    EXPECT_GE(runs, 29);
    EXPECT_GT(lastRunAt, start + 0.998) << "the last request is followed by a run";
}

} // namespace
