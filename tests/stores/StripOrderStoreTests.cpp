#include "stores/StripOrderStore.h"

#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace wrenfold {
namespace {

using platform::PropertyArray;
using platform::PropertyValue;
using Strings = std::vector<std::string>;

struct StripOrderFixture : ::testing::Test {
    testing::TestPlatform platform;
    std::filesystem::path folder = platform.paths.logs() / "com.ostrel.wrenfold.v2";
    WindowInventoryAnomalyLog log{WindowInventoryLogConfiguration{true, folder}, platform.queues,
                                  platform.clock, platform.log, "session"};
    Strings kept{"com.kept.mail", "com.kept.notes", "com.kept.music"};
    std::int64_t bootTime = 1000;

    std::unique_ptr<StripOrderStore> makeStore() {
        return std::make_unique<StripOrderStore>(
            platform.defaults, platform.clock,
            StripOrderStore::Providers{
                .keptIDs = [this] { return StripOrderStore::KeySet(kept.begin(), kept.end()); },
                .stableKeptOrder = [this] { return kept; },
                .bootTime = [this] { return bootTime; },
            },
            log);
    }

    // The store's events in the inventory log, as event names with their payloads.
    std::vector<nlohmann::json> orderEvents() {
        log.flush();
        platform.settle();
        std::vector<nlohmann::json> events;
        std::ifstream file(folder / "window-inventory.jsonl");
        for (std::string line; std::getline(file, line);) {
            auto json = nlohmann::json::parse(line);
            if (json["event"].get<std::string>().starts_with("order"))
                events.push_back(json);
        }
        return events;
    }

    Strings stored(std::string_view key) {
        Strings result;
        for (const auto& value : platform.defaults.arrayForKey(key).value_or(PropertyArray{})) {
            result.push_back(*value.getIf<std::string>());
        }
        return result;
    }
};

const StripOrderStore::AppKeys kKeys{
    {"w1", "com.a"}, {"w2", "com.b"}, {"w3", "com.a"}, {"w4", "com.c"}, {"m1", "com.msg"}, {"m2", "com.msg2"},
};

TEST_F(StripOrderFixture, NewChipsGoBesideTheirAppAfterMessagingOrAtTheEnd) {
    auto store = makeStore();
    store->project({"w1", "w2"}, kKeys, {}, std::nullopt);
    store->project({"w1", "w2", "w3", "m1", "w4"}, kKeys, {"com.msg"}, std::nullopt);
    EXPECT_EQ(store->liveOrder(), (Strings{"m1", "w1", "w3", "w2", "w4"}));
    EXPECT_EQ(store->projectedOrder({"w1", "w2", "w3", "m1", "w4", "m2"}, kKeys, {"com.msg", "com.msg2"}),
              (Strings{"m1", "m2", "w1", "w3", "w2", "w4"}));
    EXPECT_EQ(store->liveOrder().size(), 5u) << "projecting for display changes nothing";

    const auto events = orderEvents();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(
        events[2]["payload"],
        (nlohmann::json{{"chipID", "w3"}, {"appKey", "com.a"}, {"index", 2}, {"reason", "sameAppSibling"}}));
    EXPECT_EQ(events[3]["payload"]["reason"], "headPreferred");
    EXPECT_EQ(events[3]["payload"]["index"], 0);
    EXPECT_EQ(events[4]["payload"]["reason"], "tail");
}

TEST_F(StripOrderFixture, AVanishedChipKeepsItsSlotForFiveSeconds) {
    auto store = makeStore();
    store->project({"w1", "w2", "w4"}, kKeys, {}, std::nullopt);
    store->project({"w1", "w4"}, kKeys, {}, std::nullopt);
    EXPECT_EQ(store->projectedOrder({"w1", "w4"}, kKeys, {}), (Strings{"w1", "w4"}));
    platform.clock.advance(5.0);
    store->project({"w1", "w4", "w2"}, kKeys, {}, std::nullopt);
    EXPECT_EQ(store->liveOrder(), (Strings{"w1", "w2", "w4"})) << "back in its old slot";

    store->project({"w1", "w4"}, kKeys, {}, std::nullopt);
    platform.clock.advance(5.2);
    store->project({"w1", "w4"}, kKeys, {}, std::nullopt);
    EXPECT_EQ(store->liveOrder(), (Strings{"w1", "w4"}));
    store->project({"w1", "w4", "w2"}, kKeys, {}, std::nullopt);
    EXPECT_EQ(store->liveOrder(), (Strings{"w1", "w4", "w2"})) << "placed anew";

    const auto events = orderEvents();
    const auto dropped = std::find_if(events.begin(), events.end(),
                                      [](const auto& e) { return e["event"] == "orderMemoryDropped"; });
    ASSERT_NE(dropped, events.end());
    EXPECT_EQ(
        (*dropped)["payload"],
        (nlohmann::json{{"chipID", "w2"}, {"appKey", "com.b"}, {"previousIndex", 1}, {"absentForMs", 5200}}));
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const auto& e) { return e["event"] == "orderMemoryDropped"; }),
              1);
}

TEST_F(StripOrderFixture, LiveOrderSurvivesARelaunchButNotAReboot) {
    platform.defaults.set("stripLiveOrder",
                          PropertyArray{"app-com.kept.notes", "tabgrp-1", "app-com.kept.mail"});
    platform.defaults.set("stripLiveOrderBootTime", bootTime);
    {
        auto store = makeStore();
        EXPECT_EQ(store->liveOrder(), (Strings{"app-com.kept.notes", "tabgrp-1", "app-com.kept.mail"}));
        // Seeded from the saved order's kept chips, then the remaining kept applications.
        EXPECT_EQ(store->stableKeptAppOrder(),
                  (Strings{"com.kept.notes", "com.kept.mail", "com.kept.music"}));
        EXPECT_EQ(stored("stripKeptAppOrderV1"), store->stableKeptAppOrder());
        store->project({"app-com.kept.notes", "w1", "app-com.kept.mail"}, kKeys, {}, std::nullopt);
        // The absent tab group still holds its slot; the window chip is not worth saving.
        EXPECT_EQ(stored("stripLiveOrder"), (Strings{"app-com.kept.notes", "tabgrp-1", "app-com.kept.mail"}));
    }
    bootTime = 2000;
    kept = {"com.kept.mail", "com.kept.music", "com.kept.new"};
    auto rebooted = makeStore();
    EXPECT_TRUE(rebooted->liveOrder().empty());
    EXPECT_EQ(rebooted->stableKeptAppOrder(), (Strings{"com.kept.mail", "com.kept.music", "com.kept.new"}));
}

TEST_F(StripOrderFixture, DraggingKeptAppsRewritesOnlyTheirStablePositions) {
    auto store = makeStore();
    StripOrderStore::AppKeys keys{{"app-com.kept.mail", "com.kept.mail"},
                                  {"app-com.kept.music", "com.kept.music"}};
    store->project({"app-com.kept.mail", "app-com.kept.music"}, keys, {}, std::nullopt);
    EXPECT_EQ(store->stableKeptAppOrder(), (Strings{"com.kept.mail", "com.kept.notes", "com.kept.music"}));
    int published = 0;
    QObject::connect(store.get(), &StripOrderStore::stableKeptAppOrderChanged, [&] { ++published; });
    store->moveChips({"app-com.kept.music"}, "app-com.kept.mail", false);
    EXPECT_EQ(store->liveOrder(), (Strings{"app-com.kept.music", "app-com.kept.mail"}));
    EXPECT_EQ(store->stableKeptAppOrder(), (Strings{"com.kept.music", "com.kept.notes", "com.kept.mail"}));
    EXPECT_EQ(published, 1);
    EXPECT_EQ(stored("stripLiveOrder"), (Strings{"app-com.kept.music", "app-com.kept.mail"}));
}

TEST_F(StripOrderFixture, ADroppedAppStaysBoundBeforeItsTargetUntilCleared) {
    auto store = makeStore();
    store->project({"w1", "w2", "w3", "w4"}, kKeys, {}, std::nullopt);
    EXPECT_EQ(store->liveOrder(), (Strings{"w1", "w3", "w2", "w4"}));
    store->setExternalBlock(StripOrderStore::ExternalBlock{"com.a", "w4", false, {}});
    EXPECT_EQ(store->projectedOrder({"w1", "w2", "w3", "w4"}, kKeys, {}), (Strings{"w1", "w3", "w2", "w4"}));
    store->project({"w1", "w2", "w3", "w4"}, kKeys, {}, std::nullopt);
    EXPECT_EQ(store->liveOrder(), (Strings{"w2", "w1", "w3", "w4"}));
    EXPECT_EQ(store->externalBlock()->boundIDs, (Strings{"w1", "w3"}));
    store->project({"w1", "w2", "w3", "w4"}, kKeys, {}, std::nullopt);
    EXPECT_EQ(store->liveOrder(), (Strings{"w2", "w1", "w3", "w4"}));

    store->clearExternalBlock();
    EXPECT_FALSE(store->externalBlock());
    EXPECT_EQ(store->liveOrder(), (Strings{"w2", "w4"}));
    store->project({"w1", "w2", "w3", "w4"}, kKeys, {}, std::nullopt);
    EXPECT_EQ(store->liveOrder(), (Strings{"w2", "w4", "w1", "w3"}));
}

TEST_F(StripOrderFixture, RepeatedCommitsChangeWriteAndLogNothingMore) {
    auto store = makeStore();
    const InventoryOrderProjectionSample sample{{"w1", "w2"}, {}, {}, {}, {{"w1", "com.a"}}};
    store->project({"w1", "w2"}, kKeys, {}, sample);
    const auto eventsAfterFirst = orderEvents().size();
    int published = 0;
    QObject::connect(store.get(), &StripOrderStore::liveOrderChanged, [&] { ++published; });
    platform.defaults.remove("stripLiveOrderBootTime");
    store->project({"w1", "w2"}, kKeys, {}, sample);
    EXPECT_EQ(published, 0);
    EXPECT_FALSE(platform.defaults.object("stripLiveOrderBootTime"));
    EXPECT_EQ(orderEvents().size(), eventsAfterFirst);
    EXPECT_EQ(orderEvents().front()["event"], "orderProjectionChanged");
}

// What the strip shows before a commit is what the commit then places, whether chips are new, held while
// absent, keyed only by an earlier call or by their fallback identifier; and projecting again once committed
// gives the same order.
TEST_F(StripOrderFixture, TheProjectionForeseesEachCommit) {
    struct Step {
        Strings live;
        StripOrderStore::AppKeys keys;
        Strings shown;
        double advance = 0;
    };
    const std::vector<Step> steps{
        {{"w1", "w2"}, kKeys, {"w1", "w2"}},
        {{"w2"}, kKeys, {"w2"}, 1.0},
        {{"w2", "w3"}, kKeys, {"w3", "w2"}, 1.0}, // beside its application's chip held while absent
        {{"w3", "w2", "w4", "app-com.kept.notes", "app-com.kept.mail"},
         kKeys,
         {"app-com.kept.mail", "app-com.kept.notes", "w3", "w2", "w4"},
         6.0},
        {{"w3", "w2", "w4", "w5", "app-com.kept.notes", "app-com.kept.mail"},
         {{"w5", "com.c"}}, // the other chips' keys are remembered from earlier calls
         {"app-com.kept.mail", "app-com.kept.notes", "w3", "w2", "w4", "w5"}},
    };
    auto store = makeStore();
    for (const auto& step : steps) {
        platform.clock.advance(step.advance);
        SCOPED_TRACE(step.shown.size());
        EXPECT_EQ(store->projectedOrder(step.live, step.keys, {}), step.shown);
        store->project(step.live, step.keys, {}, std::nullopt);
        Strings committed = store->liveOrder();
        std::erase_if(committed,
                      [&](const std::string& id) { return std::ranges::count(step.live, id) == 0; });
        EXPECT_EQ(committed, step.shown);
        EXPECT_EQ(store->projectedOrder(step.live, step.keys, {}), step.shown);
    }
}

TEST_F(StripOrderFixture, AChipTwiceInTheOrderIsShownInBothPlaces) {
    auto store = makeStore();
    store->setLiveOrder({"w1", "w2", "w1", "gone"});
    EXPECT_EQ(store->projectedOrder({"w1", "w2"}, kKeys, {}), (Strings{"w1", "w2", "w1"}));
    EXPECT_EQ(store->projectedOrder({"w1", "w2", "w3"}, kKeys, {}), (Strings{"w1", "w2", "w1", "w3"}));
}

TEST_F(StripOrderFixture, OnlyAChangeToTheSavedChipsRewritesTheSettings) {
    auto store = makeStore();
    store->project({"w1", "app-com.kept.mail"}, kKeys, {}, std::nullopt);
    EXPECT_EQ(stored("stripLiveOrder"), (Strings{"app-com.kept.mail"}));
    platform.defaults.remove("stripLiveOrder");
    store->project({"w1", "w2", "app-com.kept.mail"}, kKeys, {}, std::nullopt);
    EXPECT_FALSE(platform.defaults.object("stripLiveOrder")) << "no saved chip changed";
    store->project({"w1", "w2", "app-com.kept.mail", "app-com.kept.notes"}, kKeys, {}, std::nullopt);
    EXPECT_EQ(stored("stripLiveOrder"), (Strings{"app-com.kept.mail", "app-com.kept.notes"}));
}

TEST_F(StripOrderFixture, AChipsKeyIsForgottenWithTheChip) {
    auto store = makeStore();
    const StripOrderStore::AppKeys keys{{"a1", "com.a"}, {"b1", "com.b"}};
    store->project({"a1", "b1", "a2"}, {{"a1", "com.a"}, {"b1", "com.b"}, {"a2", "com.a"}}, {}, std::nullopt);
    store->project({"a1", "b1"}, keys, {}, std::nullopt);
    EXPECT_EQ(store->projectedOrder({"a1", "b1", "a2"}, keys, {}), (Strings{"a1", "a2", "b1"}))
        << "still remembered while held";
    platform.clock.advance(6.0);
    store->project({"a1", "b1"}, keys, {}, std::nullopt);
    store->project({"a1", "b1", "a2"}, keys, {}, std::nullopt);
    EXPECT_EQ(store->liveOrder(), (Strings{"a1", "b1", "a2"})) << "back without a key: at the end";
}

TEST_F(StripOrderFixture, AChipsRememberedKeyIsTheLastOneGiven) {
    auto store = makeStore();
    store->project({"w1", "w4", "w2"}, {{"w1", "com.a"}, {"w4", "com.c"}, {"w2", "com.b"}}, {}, std::nullopt);
    store->project({"w1", "w4", "w2"}, {{"w1", "com.a"}, {"w4", "com.a"}, {"w2", "com.b"}}, {}, std::nullopt);
    const StripOrderStore::AppKeys onlyTheNewChip{{"w9", "com.a"}};
    const Strings live{"w1", "w4", "w2", "w9"};
    EXPECT_EQ(store->projectedOrder(live, onlyTheNewChip, {}), (Strings{"w1", "w4", "w9", "w2"}))
        << "placed after the chip whose key became its application's";
    store->project(live, onlyTheNewChip, {}, std::nullopt);
    EXPECT_EQ(store->liveOrder(), (Strings{"w1", "w4", "w9", "w2"}));
}

} // namespace
} // namespace wrenfold
