#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wrenfold::platform;

namespace {

struct VirtualTime : ::testing::Test {
    VirtualClock clock;
    VirtualScheduler scheduler{clock};
    std::vector<std::string> fired;
};

TEST_F(VirtualTime, TimersFireInDeadlineOrderWithTiesInPostingOrder) {
    auto late =
        scheduler.after(3, [&] { fired.push_back("late@" + std::to_string(int(clock.uptime() - 1000))); });
    auto tieA = scheduler.after(1, [&] { fired.push_back("tieA"); });
    auto tieB = scheduler.after(1, [&] { fired.push_back("tieB"); });
    scheduler.post([&] { fired.push_back("posted"); });

    EXPECT_TRUE(fired.empty()) << "nothing runs until time is moved or due work is run";
    scheduler.advance(5);
    EXPECT_EQ(fired, (std::vector<std::string>{"posted", "tieA", "tieB", "late@3"}));
    EXPECT_DOUBLE_EQ(clock.uptime(), 1005);
}

TEST_F(VirtualTime, CancelledAndDroppedTimersNeverFire) {
    auto cancelled = scheduler.after(1, [&] { fired.push_back("cancelled"); });
    cancelled.cancel();
    {
        auto dropped = scheduler.after(1, [&] { fired.push_back("dropped"); });
    }
    auto replaced = scheduler.after(1, [&] { fired.push_back("replaced"); });
    replaced = scheduler.after(2, [&] { fired.push_back("replacement"); });
    auto repeating = scheduler.every(1, [&] { fired.push_back("tick"); });
    scheduler.advance(1);
    repeating.cancel();
    scheduler.advance(10);
    EXPECT_EQ(fired, (std::vector<std::string>{"tick", "replacement"}));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(VirtualTime, RepeatingTimerKeepsItsCadenceAcrossALongAdvance) {
    std::vector<double> ticks;
    auto timer = scheduler.every(0.5, [&] { ticks.push_back(clock.uptime() - 1000); });
    scheduler.advance(0.2);
    scheduler.advance(100);
    ASSERT_EQ(ticks.size(), 200u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_DOUBLE_EQ(ticks[i], 0.5 * double(i + 1));
    }
}

TEST_F(VirtualTime, WorkScheduledWhileFiringRunsAtItsOwnDeadline) {
    auto outer = scheduler.after(1, [&] {
        fired.push_back("outer");
        scheduler.post([&] { fired.push_back("posted-inside"); });
    });
    TimerHandle inner;
    auto chain = scheduler.after(2, [&] {
        inner =
            scheduler.after(0.5, [&] { fired.push_back("inner@" + std::to_string(clock.uptime() - 1000)); });
    });
    scheduler.advance(3);
    EXPECT_EQ(fired, (std::vector<std::string>{"outer", "posted-inside", "inner@2.500000"}));
}

TEST_F(VirtualTime, ClockSleepAndDateStep) {
    const Date start = clock.now();
    clock.sleep(0.25);
    EXPECT_DOUBLE_EQ(clock.uptime(), 1000.25);
    EXPECT_DOUBLE_EQ(clock.now().timeIntervalSince(start), 0.25);
    clock.stepDate(-3600);
    EXPECT_DOUBLE_EQ(clock.uptime(), 1000.25) << "a wall-clock step leaves uptime alone";
    EXPECT_EQ(Date{1767225600.123}.iso8601(true), "2026-01-01T00:00:00.123Z");
    EXPECT_EQ(Date{1767225600.999}.iso8601(false), "2026-01-01T00:00:00Z");
}

} // namespace
