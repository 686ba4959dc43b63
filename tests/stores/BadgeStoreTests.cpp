#include "stores/BadgeReadDecision.h"
#include "stores/BadgeStore.h"
#include "stores/BadgeSwitches.h"
#include "stores/VuzeBadgeReader.h"

#include "SignalCounter.h"
#include "platform/sim/SimDesktop.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::AXElement;
using platform::AXUrl;
using platform::AXValue;
using platform::Pid;
using Call = platform::SimDesktop::AXCall;

// A simulated native Vuze with one list of items, each pointing at an installed application.
struct VuzeBadgeFixture : ::testing::Test {
    testing::TestPlatform platform;
    platform::SimDesktop desktop{platform.clock, platform.scheduler};
    Pid vuze = 0;
    std::map<std::string, AXElement> items;
    VuzeBadgeReader reader{desktop.accessibility(), desktop.workspace()};

    void SetUp() override {
        for (const auto* bundleID : {"com.chat", "com.talk", "com.mail"}) {
            platform::SimDesktop::InstalledApplication app;
            app.bundleURL = std::string("/Applications/") + bundleID + ".app";
            app.application.bundleIdentifier = bundleID;
            app.infoDictionary = platform::PropertyDictionary{{"CFBundleIdentifier", bundleID}};
            desktop.installApplication(app);
        }
        startVuze();
    }
    void startVuze() {
        platform::SimDesktop::ApplicationSpec desc;
        desc.bundleIdentifier = "com.apple.vuze";
        desc.activationPolicy = platform::ActivationPolicy::accessory;
        vuze = desktop.launchApplication(desc);
        items.clear();
        std::vector<AXElement> listed;
        for (const auto* bundleID : {"com.chat", "com.talk", "com.mail"}) {
            items[bundleID] = desktop.addElement(
                vuze, {{"AXURL", AXUrl{std::string("file:///Applications/") + bundleID + ".app/"}}});
            listed.push_back(items[bundleID]);
        }
        listed.push_back(desktop.addElement(vuze, {{"AXTitle", "Downloads"}})); // no URL: skipped
        const auto list = desktop.addElement(vuze, {{"AXChildren", AXValue::elements(listed)}});
        desktop.setApplicationChildren(vuze, {list});
    }
    void badge(const std::string& bundleID, std::optional<AXValue> label) {
        desktop.setElementAttribute(items.at(bundleID), "AXStatusLabel", std::move(label));
    }
    std::size_t walks() const { return desktop.messageCount(vuze, Call::copyAttributeValue, "AXChildren"); }
};

TEST_F(VuzeBadgeFixture, WalkFindsEveryItemAndItsTrimmedBadge) {
    badge("com.chat", AXValue(" 3 \n"));
    badge("com.talk", AXValue("  "));
    const auto walk = reader.walkVuze({});
    EXPECT_EQ(walk.badges, (BadgeMap{{"com.chat", "3"}}));
    ASSERT_TRUE(walk.cache);
    EXPECT_EQ(walk.cache->vuzePID, vuze);
    EXPECT_EQ(walk.cache->elementsByBundleID.size(), 3u);
    EXPECT_EQ(walk.cache->elementsByBundleID.at("com.mail").messagingTimeout(), 0.25f);
    EXPECT_EQ(walk.pathToBundleID.at("/Applications/com.chat.app"), "com.chat");
    EXPECT_EQ(reader.readAllBadges(), (BadgeMap{{"com.chat", "3"}}));

    desktop.quitApplication(vuze);
    const auto none = reader.walkVuze(walk.pathToBundleID);
    EXPECT_FALSE(none.cache);
    EXPECT_EQ(none.pathToBundleID, walk.pathToBundleID);
}

TEST_F(VuzeBadgeFixture, TargetedReadTrustsTheCacheOnlyWhileItHolds) {
    badge("com.chat", AXValue("3"));
    const auto cache = *reader.walkVuze({}).cache;
    const std::vector<std::string> ids{"com.chat", "com.talk"};
    EXPECT_EQ(reader.readTargeted(vuze, cache.elementsByBundleID, ids, {}), (BadgeMap{{"com.chat", "3"}}));

    badge("com.talk", AXValue()); // no value: no badge
    EXPECT_EQ(reader.readTargeted(vuze, cache.elementsByBundleID, ids, {{"com.chat", "3"}}),
              (BadgeMap{{"com.chat", "3"}}));

    const auto fault = desktop.addFault({.call = Call::copyAttributeValue,
                                         .name = "AXStatusLabel",
                                         .error = platform::AXError::cannotComplete});
    EXPECT_FALSE(reader.readTargeted(vuze, cache.elementsByBundleID, ids, {}));
    desktop.removeFault(fault);

    // A changed badge on an item that now belongs to another application.
    badge("com.chat", AXValue("4"));
    desktop.setElementAttribute(items.at("com.chat"), "AXURL",
                                AXValue(AXUrl{"file:///Applications/com.mail.app"}));
    EXPECT_FALSE(reader.readTargeted(vuze, cache.elementsByBundleID, ids, {{"com.chat", "3"}}));

    desktop.quitApplication(vuze);
    startVuze();
    EXPECT_FALSE(reader.readTargeted(cache.vuzePID, cache.elementsByBundleID, ids, {}));
}

TEST(BadgeReadDecision, PlansInOrder) {
    using Plan = BadgeReadPlan;
    const std::vector<std::string> ids{"a"};
    struct Case {
        BadgeReadInput input;
        Plan expected;
    };
    const std::vector<Case> cases{
        {{{}, true, true, 0, false}, {Plan::Idle{}}},
        {{ids, false, true, 0, false}, {Plan::Idle{}}},
        {{ids, true, false, 0, true}, {Plan::FullWalk{BadgeWalkReason::noCache}}},
        {{ids, true, true, 20, true}, {Plan::FullWalk{BadgeWalkReason::rewalkRequested}}},
        {{ids, true, true, 10, false}, {Plan::FullWalk{BadgeWalkReason::cacheExpired}}},
        {{ids, true, true, 9.9, false}, {Plan::Targeted{ids}}},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(badgeReadDecision(input), expected);
}

struct BadgeStoreFixture : VuzeBadgeFixture {
    std::shared_ptr<platform::DispatchQueue> queue =
        platform.queues.make("com.ostrel.wrenfold.v2.native-dock-reader", platform::QueueKind::serial,
                             platform::QualityOfService::userInitiated);
    std::unique_ptr<BadgeStore> store;

    void make(bool targeted = true) {
        store = std::make_unique<BadgeStore>(
            std::make_shared<VuzeBadgeReader>(desktop.accessibility(), desktop.workspace()), *queue,
            platform.scheduler, platform.clock, platform.log, BadgeSwitches{.targetedEnabled = targeted});
        store->start();
    }
    void readable(std::vector<std::string> ids) {
        store->setReadableMessagingIDs(ids, {"com.chat", "com.talk", "com.mail"});
        platform.settle();
    }
    void tick() {
        platform.scheduler.advance(BadgeStore::kPollInterval);
        platform.settle();
    }
};

TEST_F(BadgeStoreFixture, PausedUntilAnAppIsReadableThenWalksOnceAndReadsTargeted) {
    badge("com.chat", AXValue("3"));
    badge("com.mail", AXValue("9"));
    make();
    platform.settle();
    EXPECT_EQ(platform.scheduler.pendingCount(), 0u);
    EXPECT_EQ(walks(), 0u);

    readable({"com.chat"});
    EXPECT_EQ(walks(), 2u); // the Vuze and its one list
    EXPECT_EQ(store->badgesByBundleID(), (BadgeMap{{"com.chat", "3"}}));
    EXPECT_EQ(platform.log.count("badges-changed com.chat=3"), 1u);

    badge("com.chat", AXValue("5"));
    tick();
    tick();
    EXPECT_EQ(walks(), 2u);
    EXPECT_EQ(store->badgesByBundleID(), (BadgeMap{{"com.chat", "5"}}));
    EXPECT_EQ(platform.log.lines("Badge").size(), 2u); // an equal map logs nothing

    readable({"com.chat", "com.talk"}); // a change of the readable apps walks again at the next tick
    tick();
    EXPECT_EQ(walks(), 4u);
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ(walks(), 6u); // the cache expired once in 10 s
}

TEST_F(BadgeStoreFixture, ATargetedReadRunsOnItsOwnTurnOnlyWhileTheVuzeAnswersAtOnce) {
    badge("com.chat", AXValue("3"));
    make();
    readable({"com.chat"});
    const auto tickWithoutQueues = [&] { platform.scheduler.advance(BadgeStore::kPollInterval); };
    const auto readerQueue = platform.queues.queue("com.ostrel.wrenfold.v2.native-dock-reader");

    badge("com.chat", AXValue("4"));
    tickWithoutQueues();
    EXPECT_EQ(readerQueue->pendingCount(), 0u);
    EXPECT_EQ(store->badgesByBundleID(), (BadgeMap{{"com.chat", "4"}}));

    // A Vuze that takes its time to answer is read on the reader queue.
    desktop.setLatency(vuze, 0.02);
    badge("com.chat", AXValue("5"));
    tickWithoutQueues();
    EXPECT_EQ(readerQueue->pendingCount(), 1u);
    EXPECT_EQ(store->badgesByBundleID(), (BadgeMap{{"com.chat", "4"}}));
    platform.settle();
    EXPECT_EQ(store->badgesByBundleID(), (BadgeMap{{"com.chat", "5"}}));
}

TEST_F(BadgeStoreFixture, AWalkRunsOnItsOwnTurnUnlessTheVuzeKeepsItWaiting) {
    const auto tickWithoutQueues = [&] { platform.scheduler.advance(BadgeStore::kPollInterval); };
    const auto readerQueue = platform.queues.queue("com.ostrel.wrenfold.v2.native-dock-reader");
    const std::set<std::string> running{"com.chat", "com.talk", "com.mail"};
    desktop.quitApplication(vuze);
    make();

    // Without a Vuze nothing is cached, so every tick walks: each on its own turn.
    store->setReadableMessagingIDs({"com.chat"}, running);
    tickWithoutQueues();
    tickWithoutQueues();
    EXPECT_EQ(readerQueue->pendingCount(), 0u);
    EXPECT_TRUE(store->badgesByBundleID().empty());

    // A Vuze that takes its time is walked on the reader queue.
    startVuze();
    desktop.setLatency(vuze, 0.02);
    badge("com.chat", AXValue("3"));
    tickWithoutQueues();
    EXPECT_EQ(readerQueue->pendingCount(), 1u);
    EXPECT_TRUE(store->badgesByBundleID().empty());
    platform.settle();
    EXPECT_EQ(store->badgesByBundleID(), (BadgeMap{{"com.chat", "3"}}));

    // Once it answers at once, the walk a change of the readable apps asks for is on its own turn again.
    desktop.setLatency(vuze, 0);
    badge("com.talk", AXValue("1"));
    store->setReadableMessagingIDs({"com.chat", "com.talk"}, running);
    tickWithoutQueues();
    EXPECT_EQ(readerQueue->pendingCount(), 0u);
    EXPECT_EQ(store->badgesByBundleID(), (BadgeMap{{"com.chat", "3"}, {"com.talk", "1"}}));
}

TEST_F(BadgeStoreFixture, VuzeRestartMakesTheNextTickWalk) {
    badge("com.chat", AXValue("3"));
    make();
    readable({"com.chat"});
    desktop.quitApplication(vuze);
    startVuze();
    badge("com.chat", AXValue("7"));
    tick(); // targeted read fails
    EXPECT_EQ(store->badgesByBundleID(), (BadgeMap{{"com.chat", "3"}}));
    tick();
    EXPECT_EQ(store->badgesByBundleID(), (BadgeMap{{"com.chat", "7"}}));
}

TEST_F(BadgeStoreFixture, HiddenTaskbarPausesAndKeepsBadgesNoReadableAppClearsThem) {
    badge("com.chat", AXValue("3"));
    make();
    readable({"com.chat"});
    testing::SignalCounter changed(store.get(), &BadgeStore::badgesChanged);
    store->setTaskbarVisible(false);
    store->updatePolling();
    EXPECT_EQ(platform.scheduler.pendingCount(), 0u);
    EXPECT_EQ(store->badgesByBundleID(), (BadgeMap{{"com.chat", "3"}}));

    store->setTaskbarVisible(true);
    store->updatePolling();
    platform.settle();
    readable({});
    EXPECT_TRUE(store->badgesByBundleID().empty());
    EXPECT_EQ(platform.scheduler.pendingCount(), 0u);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(BadgeStoreFixture, PlainModeReadsEveryBadgeAndNeverPauses) {
    badge("com.mail", AXValue("9"));
    make(false);
    platform.settle();
    EXPECT_EQ(store->badgesByBundleID(), (BadgeMap{{"com.mail", "9"}}));
    store->setTaskbarVisible(false);
    store->updatePolling();
    badge("com.mail", AXValue("10"));
    tick();
    EXPECT_EQ(store->badgesByBundleID(), (BadgeMap{{"com.mail", "10"}}));

    store->stop();
    badge("com.mail", AXValue("11"));
    tick();
    EXPECT_EQ(store->badgesByBundleID(), (BadgeMap{{"com.mail", "10"}}));
}

TEST(BadgeSwitches, OnlyAnExactZeroTurnsItsOwnSwitchOff) {
    struct Case {
        platform::Environment::Variables variables;
        BadgeSwitches expected;
    } cases[] = {
        {{}, {.targetedEnabled = true, .pauseEnabled = true}},
        {{{"VUZE_BADGE_TARGETED", "0"}}, {.targetedEnabled = false, .pauseEnabled = true}},
        {{{"VUZE_BADGE_PAUSE", "0"}}, {.targetedEnabled = true, .pauseEnabled = false}},
        {{{"VUZE_BADGE_TARGETED", "false"}, {"VUZE_BADGE_PAUSE", " 0"}},
         {.targetedEnabled = true, .pauseEnabled = true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BadgeSwitches::fromEnvironment(platform::Environment(c.variables)), c.expected)
            << c.variables.size() << " variables";
    }
}

} // namespace
} // namespace wrenfold
