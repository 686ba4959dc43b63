#include "platform/FreePageRelease.h"
#include "platform/sim/SimAllocatorPages.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

using namespace wrenfold::platform;

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

struct FreePages : ::testing::Test {
    VirtualClock clock;
    VirtualScheduler scheduler{clock};
    SimAllocatorPages pages;
    FreePageRelease release{clock, scheduler, pages};
};

TEST_F(FreePages, AreGivenBackOnceTheWorkHasBeenQuietAndThenNothingWakesAtRest) {
    pages.kept = 40 * kMiB;
    release.noteActivity();
    scheduler.advance(FreePageRelease::kQuietPeriod - 1);
    EXPECT_EQ(pages.returns, 0);
    scheduler.advance(1);
    EXPECT_EQ(pages.returns, 1);
    EXPECT_EQ(scheduler.pendingCount(), 0U);
    scheduler.advance(600);
    EXPECT_EQ(pages.returns, 1);
}

TEST_F(FreePages, WaitForQuietAfterTheLatestOfABurstWithOneTimerAtATime) {
    pages.kept = 40 * kMiB;
    for (int change = 0; change < 30; ++change) {
        release.noteActivity();
        EXPECT_LE(scheduler.pendingCount(), 1U);
        scheduler.advance(2);
    }
    // The last change was 2 s ago.
    scheduler.advance(FreePageRelease::kQuietPeriod - 3);
    EXPECT_EQ(pages.returns, 0);
    scheduler.advance(1);
    EXPECT_EQ(pages.returns, 1);
}

TEST_F(FreePages, StayWithTheAllocatorWhenTooFewAreKeptOrItDoesNotTell) {
    for (const std::optional<std::size_t> kept :
         {std::optional(FreePageRelease::kWorthReturning - 1), std::optional<std::size_t>()}) {
        pages.kept = kept;
        release.noteActivity();
        scheduler.advance(FreePageRelease::kQuietPeriod * 2);
        EXPECT_EQ(pages.returns, 0) << kept.value_or(0);
    }
    pages.kept = FreePageRelease::kWorthReturning;
    release.noteActivity();
    scheduler.advance(FreePageRelease::kQuietPeriod);
    EXPECT_EQ(pages.returns, 1);
}

// What the holders of spares free at the check counts among the kept pages it looks at, and nothing is let
// go before the work is quiet.
TEST_F(FreePages, SparesAreLetGoAtEachQuietCheckBeforeTheKeptPagesAreLookedAt) {
    int letGo = 0;
    release.setLetGoOfSpares([&] {
        ++letGo;
        pages.kept = pages.kept.value_or(0) + 8 * kMiB;
    });
    pages.kept = 1 * kMiB;
    release.noteActivity();
    scheduler.advance(FreePageRelease::kQuietPeriod - 1);
    EXPECT_EQ(letGo, 0);
    scheduler.advance(1);
    EXPECT_EQ(letGo, 1);
    EXPECT_EQ(pages.returns, 1);
    // A later quiet check lets go again, whatever is kept by then.
    release.noteActivity();
    scheduler.advance(FreePageRelease::kQuietPeriod);
    EXPECT_EQ(letGo, 2);
    EXPECT_EQ(pages.returns, 2);
    scheduler.advance(600);
    EXPECT_EQ(letGo, 2);
}

} // namespace
