#include "inventory/ShadowPool.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using Status = InventoryShadowPoolStatus;
using Eligible = ShadowPool::EligibleWindow;

TEST(ShadowPoolTest, KeepsListedWindowsThatNoEligibleWindowOrSeatAccountsFor) {
    // One visible tabbed window with two background tabs.
    auto update = ShadowPool::update({}, {1, 2, 3}, {{1, false}}, {1}, {1});
    EXPECT_TRUE(update.updated);
    EXPECT_EQ(update.pool, (WindowNumberSet{2, 3}));
    EXPECT_TRUE(update.changed());

    // A minimized pooled window folded into the only seat stays pooled while listed and minimized ...
    update = ShadowPool::update({5}, {1, 5}, {{1, false}, {5, true}}, {1, 5}, {1});
    EXPECT_EQ(update.pool, (WindowNumberSet{5}));
    EXPECT_FALSE(update.changed());
    // ... and leaves the pool once it is an eligible window that is not minimized, or no longer listed.
    EXPECT_EQ(ShadowPool::update({5}, {1, 5}, {{1, false}, {5, false}}, {1, 5}, {1}).pool, WindowNumberSet{});
    EXPECT_EQ(ShadowPool::update({5}, {1}, {{1, false}, {5, true}}, {1, 5}, {1}).pool, WindowNumberSet{});
    // An eligible window without a number removes nothing.
    EXPECT_EQ(ShadowPool::update({5}, {1, 5}, {{std::nullopt, false}}, {1}, {1}).pool, (WindowNumberSet{5}));
}

TEST(ShadowPoolTest, AReadWithoutEligibleWindowsLeavesThePoolAlone) {
    const auto skipped = ShadowPool::update({2, 3}, {1, 2, 3}, {}, {}, {1});
    EXPECT_FALSE(skipped.updated);
    EXPECT_EQ(skipped.pool, (WindowNumberSet{2, 3}));
    EXPECT_FALSE(skipped.changed());
    // An application that lists nothing any more empties its pool.
    const auto emptied = ShadowPool::update({2, 3}, {}, {}, {}, {});
    EXPECT_TRUE(emptied.updated);
    EXPECT_EQ(emptied.pool, WindowNumberSet{});
}

TEST(ShadowPoolDiagnosticStateTest, LogsFirstUpdatesChangesAndOneSkipUntilResumed) {
    const ShadowPool::Update same{true, {2}, {2}};
    const ShadowPool::Update changed{true, {2}, {3}};
    const ShadowPool::Update skipped{false, {2}, {2}};
    struct Step {
        ShadowPool::Update update;
        std::vector<Status> statuses;
        ShadowPoolDiagnosticState after;
    };
    const auto run = [](std::optional<ShadowPoolDiagnosticState> state, const std::vector<Step>& steps) {
        std::uint64_t round = 0;
        for (const auto& step : steps) {
            ++round;
            EXPECT_EQ(ShadowPoolDiagnosticState::advance(state, step.update, round), step.statuses)
                << "round " << round;
            EXPECT_EQ(state, step.after) << "round " << round;
        }
    };
    run(std::nullopt, {
                          {same, {Status::initialized}, {true, false, 1}},
                          {same, {}, {true, false, 2}},
                          {changed, {Status::changed}, {true, false, 3}},
                          {skipped, {Status::updateSkipped}, {true, true, 3}},
                          {skipped, {}, {true, true, 3}},
                          // The resumed round does not also log changed.
                          {changed, {Status::resumed}, {true, false, 6}},
                      });
    run(std::nullopt, {
                          {skipped, {Status::updateSkipped}, {false, true, std::nullopt}},
                          {same, {Status::initialized, Status::resumed}, {true, false, 2}},
                      });
}

} // namespace
} // namespace wrenfold
