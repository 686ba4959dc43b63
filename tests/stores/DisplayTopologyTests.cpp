#include "stores/DisplayTopologyStore.h"
#include "stores/InstallLineage.h"
#include "stores/TaskbarPerDisplaySeedController.h"

#include "support/TestPlatform.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using Outcome = TaskbarPerDisplaySeedOutcome;

ScreenTopologySnapshot topology(int physical, std::vector<std::string> uuids) {
    ScreenTopologySnapshot snapshot{physical, uuids, {}};
    double x = 0;
    for (const auto& uuid : uuids) {
        snapshot.attributionTable.displays.push_back({uuid, {x, 0, 1440, 900}, {x, 25, 1440, 875}});
        x += 1440;
    }
    if (!uuids.empty())
        snapshot.attributionTable.primaryUUID = uuids.front();
    return snapshot;
}

TEST(InstallLineage, FirstRunOnlyWithAnEmptyOrMissingOwnDomain) {
    platform::MemoryUserDefaults defaults({{"com.ostrel.wrenfold.v2", {}}, {"used.app", {{"k", 1}}}});
    EXPECT_EQ(detectInstallLineage(defaults, "com.ostrel.wrenfold.v2"), InstallLineage::pristine);
    EXPECT_EQ(detectInstallLineage(defaults, "never.seen"), InstallLineage::pristine);
    EXPECT_EQ(detectInstallLineage(defaults, "used.app"), InstallLineage::priorUse);
    EXPECT_EQ(detectInstallLineage(defaults, std::nullopt), InstallLineage::priorUse);
    EXPECT_EQ(detectInstallLineage(defaults, ""), InstallLineage::priorUse);
}

TEST(DisplayTopologyStore, PublishesOnlyAChangedTableButKeepsEverySnapshot) {
    DisplayTopologyStore store(topology(1, {"A"}));
    int published = 0;
    QObject::connect(&store, &DisplayTopologyStore::tableChanged, [&] { ++published; });

    auto sameTable = topology(2, {"A"});
    store.apply(sameTable);
    EXPECT_EQ(published, 0);
    EXPECT_EQ(store.latestSnapshot(), sameTable);

    auto otherPrimary = sameTable;
    otherPrimary.attributionTable.primaryUUID.reset();
    store.apply(otherPrimary);
    store.apply(topology(2, {"A", "B"}));
    EXPECT_EQ(published, 2);
    EXPECT_EQ(store.table().displays.size(), 2u);

    // A dock giving back its band changes a visible frame only: kept, where windows lie is unchanged.
    auto bandGone = topology(2, {"A", "B"});
    bandGone.attributionTable.displays[1].visibleCGFrame.size.height = 900;
    store.apply(bandGone);
    EXPECT_EQ(published, 2);
    EXPECT_EQ(store.table(), bandGone.attributionTable);
    auto moved = bandGone;
    moved.attributionTable.displays[1].cgFrame.origin.x = 1600;
    store.apply(moved);
    EXPECT_EQ(published, 3);
}

struct SeedFixture : ::testing::Test {
    testing::TestPlatform platform;
    ScreenTopologySnapshot current = topology(2, {"A"});
    bool pending = true;
    bool storedChoice = false;
    std::vector<std::string> calls;
    DisplayTopologyStore store{current};
    TaskbarPerDisplaySeedController controller{{
        .snapshotProvider = [this] { return current; },
        .isSeedPending = [this] { return pending; },
        .hasStoredPlacementChoice = [this] { return storedChoice; },
        .applySnapshot = [this](const ScreenTopologySnapshot& s) { store.apply(s); },
        .applySeed = [this] { calls.push_back("seed"), pending = false; },
        .consumeWithoutSeeding = [this] { calls.push_back("consume"), pending = false; },
        .onRetrySeeded =
            [this](const ScreenTopologySnapshot& s) {
                calls.push_back("rebuild " + std::to_string(s.identifiedDisplayUUIDs.size()));
            },
        .scheduleAfter = [this](platform::TimeInterval delay,
                                std::function<void()> work) { return platform.scheduler.after(delay, work); },
    }};
};

TEST_F(SeedFixture, EvaluationSeedsConsumesOrWaits) {
    EXPECT_EQ(controller.evaluate(topology(2, {"A"})), Outcome::waitingForDisplays);
    EXPECT_TRUE(calls.empty());
    storedChoice = true;
    EXPECT_EQ(controller.evaluate(topology(2, {"A", "B"})), Outcome::consumedWithoutSeeding);
    EXPECT_EQ(controller.evaluate(topology(2, {"A", "B"})), Outcome::nothingPending);
    pending = true;
    storedChoice = false;
    // Identity, not connection, counts.
    EXPECT_EQ(controller.evaluate(topology(1, {"A", "B"})), Outcome::seeded);
    EXPECT_EQ(calls, (std::vector<std::string>{"consume", "seed"}));
}

TEST_F(SeedFixture, RetryAppliesTheSeedOnceTheSecondDisplayIsIdentified) {
    EXPECT_EQ(controller.topologyDidChange(), Outcome::waitingForDisplays);
    EXPECT_TRUE(controller.hasScheduledRetries());
    platform.scheduler.advance(0.4);
    current = topology(2, {"A", "B"});
    platform.scheduler.advance(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"seed", "rebuild 2"}));
    EXPECT_EQ(store.table().displays.size(), 2u);
    EXPECT_FALSE(controller.hasScheduledRetries());
    platform.scheduler.advance(5);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SeedFixture, NoRetriesWhenEveryConnectedDisplayIsIdentified) {
    current = topology(1, {"A"});
    EXPECT_EQ(controller.topologyDidChange(), Outcome::waitingForDisplays);
    EXPECT_FALSE(controller.hasScheduledRetries());
}

TEST_F(SeedFixture, ANewTopologySupersedesTheRetriesOfTheOldOne) {
    controller.topologyDidChange();
    const int oldGeneration = controller.retryGeneration();
    platform.scheduler.advance(0.6); // the first retry ran and still waits
    EXPECT_TRUE(calls.empty());
    controller.topologyDidChange(); // still one identified display: two fresh retries
    current = topology(2, {"A", "B"});
    controller.retry(oldGeneration); // dispatched for the old topology: ignored
    EXPECT_TRUE(calls.empty());
    platform.scheduler.advance(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"seed", "rebuild 2"}));
}

TEST_F(SeedFixture, RetryStopsWhenTheUserChoseMeanwhile) {
    controller.topologyDidChange();
    storedChoice = true;
    platform.scheduler.advance(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"consume"}));
    EXPECT_FALSE(controller.hasScheduledRetries());
}

} // namespace
} // namespace wrenfold
