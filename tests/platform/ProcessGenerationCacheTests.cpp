#include "platform/ProcessGenerationCache.h"

#include "platform/sim/SimDesktop.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::ProcessStartTime;

struct ProcessGenerationCacheTest : ::testing::Test {
    std::map<platform::Pid, ProcessStartTime> table{{42, {100, 5}}};
    platform::ProcessGenerationCache<std::string> cache{
        [this](platform::Pid pid) -> std::optional<ProcessStartTime> {
            const auto it = table.find(pid);
            return it == table.end() ? std::nullopt : std::optional(it->second);
        }};
};

TEST_F(ProcessGenerationCacheTest, AReusedPidDropsTheEntryForGood) {
    cache.store("first", 42);
    cache.store("second", 42);
    EXPECT_EQ(cache.value(42), "second");

    // Same seconds, other microseconds: another process.
    table[42] = {100, 6};
    EXPECT_EQ(cache.value(42), std::nullopt);
    // The stale entry is gone: going back to the old start time finds nothing.
    table[42] = {100, 5};
    EXPECT_EQ(cache.value(42), std::nullopt);
}

TEST_F(ProcessGenerationCacheTest, AnUnreadableStartTimeNeitherAnswersNorForgets) {
    cache.store("kept", 42);
    table.erase(42);
    EXPECT_EQ(cache.value(42), std::nullopt);
    cache.store("never stored", 42);
    table[42] = {100, 5};
    EXPECT_EQ(cache.value(42), "kept");
}

TEST(ProcessGenerationCacheProcessesTest, FollowsTheProcessTable) {
    testing::TestPlatform platform;
    platform::SimDesktop desktop{platform.clock, platform.scheduler};
    platform::ProcessGenerationCache<int> cache(desktop.processes());
    const auto pid = desktop.startProcess();
    cache.store(7, pid);
    EXPECT_EQ(cache.value(pid), 7);
    cache.store(8, 0);
    EXPECT_EQ(cache.value(0), std::nullopt);

    desktop.endProcess(pid);
    platform.clock.advance(1);
    desktop.startProcess(pid);
    EXPECT_EQ(cache.value(pid), std::nullopt);
}

} // namespace
} // namespace wrenfold
