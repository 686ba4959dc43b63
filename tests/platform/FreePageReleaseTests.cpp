#include "platform/FreePageRelease.h"
#include "platform/sim/SimAllocatorPages.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"

#include <gtest/gtest.h>

using namespace wrenfold::platform;

namespace {

struct FreePages : ::testing::Test {
    VirtualClock clock;
    VirtualScheduler scheduler{clock};
    SimAllocatorPages pages;
    FreePageRelease release{clock, scheduler, pages};
};

TEST_F(FreePages, AreGivenBackOnceTheWorkHasBeenQuietAndThenNothingWakesAtRest) {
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

// What the holders of spares free at the check goes back with the rest, and nothing is let go before the work
// is quiet.
TEST_F(FreePages, SparesAreLetGoAtEachQuietCheckBeforeTheKeptPagesGoBack) {
    int letGo = 0;
    release.setLetGoOfSpares([&] {
        ++letGo;
        EXPECT_EQ(pages.returns, letGo - 1) << "let go before the pages go back";
    });
    release.noteActivity();
    scheduler.advance(FreePageRelease::kQuietPeriod - 1);
    EXPECT_EQ(letGo, 0);
    scheduler.advance(1);
    EXPECT_EQ(letGo, 1);
    EXPECT_EQ(pages.returns, 1);
    // A later quiet check lets go again.
    release.noteActivity();
    scheduler.advance(FreePageRelease::kQuietPeriod);
    EXPECT_EQ(letGo, 2);
    EXPECT_EQ(pages.returns, 2);
    scheduler.advance(600);
    EXPECT_EQ(letGo, 2);
}

} // namespace
