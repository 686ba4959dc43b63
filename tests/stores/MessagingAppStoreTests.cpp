#include "stores/BadgeStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/MessagingMainWindowDecision.h"
#include "stores/MessagingSubscriptions.h"
#include "stores/MessagingZoneAdmission.h"
#include "stores/RunningApplicationStore.h"
#include "stores/VuzeBadgeReader.h"

#include "CountingUserDefaults.h"
#include "SignalCounter.h"
#include "model/AppNameRegistry.h"
#include "model/StripItem.h"
#include "platform/DesktopRoles.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/ManualDispatchQueues.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using testing::stringList;
using Strings = std::vector<std::string>;

struct Messaging : ::testing::Test {
    testing::CountingUserDefaults defaults;
    platform::VirtualClock clock;
    platform::VirtualScheduler scheduler{clock};
    platform::SimDesktop desktop{clock, scheduler};
    AppNameRegistry names{[](const std::string& bundleID) {
                              if (bundleID == "com.tencent.xinWeChat")
                                  return AppNameRegistry::NameSet{"wechat", "微信"};
                              return AppNameRegistry::NameSet{bundleID == "org.chat.app" ? "chatter"
                                                                                         : "other"};
                          },
                          [](const std::string&) { return std::optional<std::string>(); }};

    void install(const std::string& bundleID, std::optional<platform::PropertyDictionary> info) {
        platform::SimDesktop::InstalledApplication app;
        app.bundleURL = "/Applications/" + bundleID + ".app";
        app.application.bundleIdentifier = bundleID;
        app.infoDictionary = std::move(info);
        desktop.installApplication(app);
    }
};

TEST_F(Messaging, FirstLaunchWritesBothV2KeysFromTheOlderOnes) {
    {
        MessagingAppStore store(defaults, desktop.workspace());
        EXPECT_EQ(defaults.stored("messagingBundleIDsV2"), stringList({}));
        EXPECT_EQ(defaults.stored("messagingOptOutBundleIDsV2"), stringList({}));
    }
    testing::CountingUserDefaults legacy;
    legacy.set("messagingBundleIDs", stringList({"a", "b"}));
    legacy.set("messagingOptOutBundleIDs", stringList({"c"}));
    MessagingAppStore migrated(legacy, desktop.workspace());
    EXPECT_EQ(migrated.bundleIDs(), (Strings{"a", "b"}));
    EXPECT_EQ(legacy.stored("messagingBundleIDsV2"), stringList({"a", "b"}));
    EXPECT_EQ(legacy.stored("messagingOptOutBundleIDsV2"), stringList({"c"}));
    EXPECT_TRUE(legacy.stored("messagingBundleIDs"));
}

TEST_F(Messaging, V2ValueOfAnotherTypeLoadsEmptyWithoutRewriting) {
    defaults.set("messagingBundleIDsV2", 3);
    defaults.set("messagingOptOutBundleIDsV2", stringList({}));
    const auto writes = defaults.writes();
    MessagingAppStore store(defaults, desktop.workspace());
    EXPECT_TRUE(store.bundleIDs().empty());
    EXPECT_EQ(defaults.writes(), writes);
}

TEST_F(Messaging, AddRemoveAndOptOuts) {
    MessagingAppStore store(defaults, desktop.workspace());
    testing::SignalCounter changed(&store, &MessagingAppStore::bundleIDsChanged);
    EXPECT_FALSE(store.add(""));
    EXPECT_TRUE(store.add("a"));
    store.remove("a");
    EXPECT_TRUE(store.bundleIDs().empty());
    EXPECT_EQ(defaults.stored("messagingOptOutBundleIDsV2"), stringList({"a"}));

    // A listed, opted-out identifier: not appended again, but the opt-out goes.
    defaults.set("messagingBundleIDsV2", stringList({"b"}));
    defaults.set("messagingOptOutBundleIDsV2", stringList({"b"}));
    MessagingAppStore both(defaults, desktop.workspace());
    EXPECT_FALSE(both.add("b"));
    EXPECT_EQ(defaults.stored("messagingOptOutBundleIDsV2"), stringList({}));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(Messaging, MoveReordersTheZone) {
    defaults.set("messagingBundleIDsV2", stringList({"a", "b", "c"}));
    MessagingAppStore store(defaults, desktop.workspace());
    store.move("a", "c", true);
    EXPECT_EQ(store.bundleIDs(), (Strings{"b", "c", "a"}));
    store.move("a", "missing", false);
    EXPECT_EQ(store.bundleIDs(), (Strings{"b", "c", "a"}));
}

TEST_F(Messaging, AutoRegistrationNeedsACandidateWithAnAdmittedWindowAndNoOptOut) {
    install("org.chat.app", platform::PropertyDictionary{
                                {"LSApplicationCategoryType", "public.app-category.social-networking"}});
    install("org.bare.app", std::nullopt);
    MessagingAppStore store(defaults, desktop.workspace());
    const std::set<std::string> running{"com.tencent.xinWeChat", "org.chat.app", "org.bare.app",
                                        "org.other.app"};

    EXPECT_TRUE(store.autoRegister(running, {}).empty());
    EXPECT_EQ(store.registrable(running), (Strings{"com.tencent.xinWeChat", "org.chat.app"}));
    EXPECT_EQ(store.autoRegister(running, running), (Strings{"com.tencent.xinWeChat", "org.chat.app"}));
    EXPECT_EQ(defaults.stored("messagingBundleIDsV2"), stringList({"com.tencent.xinWeChat", "org.chat.app"}));
    EXPECT_TRUE(store.registrable(running).empty());
    EXPECT_TRUE(store.autoRegister(running, running).empty());

    store.remove("org.chat.app");
    EXPECT_TRUE(store.autoRegister(running, running).empty());
    EXPECT_TRUE(store.add("org.chat.app"));
}

TEST_F(Messaging, TheDesktopsOwnMessagingApplicationsAreKnownWithoutACategory) {
    platform::setDesktopRoles({"org.example.Files", {"org.example.Chat"}, ""});
    MessagingAppStore store(defaults, desktop.workspace());
    const std::set<std::string> running{"com.tencent.xinWeChat", "org.example.Chat"};
    const auto registered = store.autoRegister(running, running);
    platform::setDesktopRoles(platform::DesktopRoles::simulated());

    EXPECT_EQ(registered, (Strings{"org.example.Chat"}));
}

TEST_F(Messaging, CategoryAnswersAreRememberedIncludingNegativeOnes) {
    MessagingAppStore store(defaults, desktop.workspace());
    EXPECT_FALSE(store.isMessagingCandidate("org.late.app"));
    install("org.late.app", platform::PropertyDictionary{
                                {"LSApplicationCategoryType", "public.app-category.social-networking"}});
    EXPECT_FALSE(store.isMessagingCandidate("org.late.app"));
    EXPECT_FALSE(store.isMessagingApp(""));
    EXPECT_TRUE(store.isMessagingApp("com.hnc.Discord"));
}

TEST_F(Messaging, AdmissionNeedsARealWindowTitledWithTheAppsName) {
    using Fact = MessagingZoneAdmission::WindowFact;
    const std::vector<Fact> facts{
        {"com.tencent.xinWeChat", "WeChat", true}, // fallback chip
        {"org.chat.app", "", false},               // empty title
        {"org.chat.app", "Inbox", false},          // another name
        {"", "chatter", false},                    // no bundle
        {"com.tencent.xinWeChat", "  WECHAT \n", false},
    };
    EXPECT_EQ(MessagingZoneAdmission::admittedBundleIDs(facts, names),
              std::set<std::string>{"com.tencent.xinWeChat"});
    // Titles kept between passes, also when the kept table starts over, admit the same applications.
    for (const std::size_t capacity : {std::size_t{1}, std::size_t{16}}) {
        MessagingZoneAdmission::NormalizedTitles titles(capacity);
        for (int pass = 0; pass < 3; ++pass) {
            EXPECT_EQ(MessagingZoneAdmission::admittedBundleIDs(facts, names, &titles),
                      std::set<std::string>{"com.tencent.xinWeChat"});
        }
    }
}

TEST_F(Messaging, MainWindowPrefersVisibleThenLargerNamedWindows) {
    using Fact = MessagingMainWindowDecision::WindowFact;
    struct Case {
        std::vector<Fact> windows;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases{
        {{{"big", "Chatter", true, 900}, {"small", "chatter", false, 100}}, "small"},
        {{{"small", "chatter", false, 100}, {"big", "chatter", false, 900}}, "big"},
        {{{"first", "chatter", false, 100}, {"second", "chatter", false, 100}}, "first"},
        {{{"only", "Inbox", false, 100}}, "only"},
        {{{"one", "Inbox", false, 100}, {"two", "", false, 100}}, std::nullopt},
    };
    for (const auto& [windows, expected] : cases)
        EXPECT_EQ(MessagingMainWindowDecision::mainWindowID("org.chat.app", windows, names), expected);

    const std::vector<Fact> wechat{{"notes", "笔记", false, 900}, {"chat", "Contacts", false, 100}};
    EXPECT_EQ(MessagingMainWindowDecision::mainWindowID("com.tencent.xinWeChat", wechat, names), "chat");
}

// The subscriptions over real stores, with the windows' items given by the test, which counts their reads.
struct Subscriptions : Messaging {
    platform::CapturingSystemLog log;
    platform::ManualDispatchQueues queues;
    std::shared_ptr<platform::DispatchQueue> badgeQueue =
        queues.make("badges", platform::QueueKind::serial, platform::QualityOfService::utility);
    MessagingAppStore messaging{defaults, desktop.workspace()};
    DrawerStore drawer{defaults, log};
    KeptAppStore kept{defaults, log};
    RunningApplicationStore running{desktop.workspace(), scheduler, clock, log,
                                    [](platform::Pid) { return std::nullopt; }};
    BadgeStore badges{std::make_shared<VuzeBadgeReader>(desktop.accessibility(), desktop.workspace()),
                      *badgeQueue,
                      scheduler,
                      clock,
                      log,
                      BadgeSwitches{}};
    std::vector<SharedStripItem> items;
    int itemReads = 0;
    MessagingSubscriptions subscriptions{
        {.running = running,
         .messaging = messaging,
         .drawer = drawer,
         .kept = kept,
         .badges = badges,
         .names = names,
         .items =
             [this] {
                 ++itemReads;
                 return items;
             },
         .followItems = [](std::function<void()>) { return QMetaObject::Connection(); }}};

    static SharedStripItem window(std::string bundleID, std::string title) {
        StripItem item;
        item.id = "cgw-" + title;
        item.bundleIdentifier = std::move(bundleID);
        item.title = std::move(title);
        return item;
    }
};

TEST_F(Subscriptions, WindowsAreReadOnlyWhileARunningApplicationCouldBeRegistered) {
    install("org.chat.app", platform::PropertyDictionary{
                                {"LSApplicationCategoryType", "public.app-category.social-networking"}});
    items = {window("org.other.app", "Other"), window("org.chat.app", "Chatter")};

    // Of what runs, nothing could join the zone: the windows are not looked at, however many there are.
    subscriptions.autoRegister({"org.other.app"});
    subscriptions.autoRegister({"org.other.app", "org.bare.app"});
    EXPECT_EQ(itemReads, 0);
    EXPECT_TRUE(messaging.bundleIDs().empty());

    // A candidate runs: its window titled with its name registers and keeps it.
    subscriptions.autoRegister({"org.other.app", "org.chat.app"});
    EXPECT_EQ(itemReads, 1);
    EXPECT_EQ(messaging.bundleIDs(), (Strings{"org.chat.app"}));
    EXPECT_TRUE(kept.contains("org.chat.app"));

    // Listed now, it could not be registered again: the windows are left alone once more.
    subscriptions.autoRegister({"org.other.app", "org.chat.app"});
    EXPECT_EQ(itemReads, 1);

    // Another candidate's windows are judged on their own: a window titled with another application's name
    // admits none.
    items.push_back(window("com.tencent.xinWeChat", "Chatter"));
    subscriptions.autoRegister({"org.chat.app", "com.tencent.xinWeChat"});
    EXPECT_EQ(itemReads, 2);
    EXPECT_EQ(messaging.bundleIDs(), (Strings{"org.chat.app"}));
    items.push_back(window("com.tencent.xinWeChat", "WeChat"));
    subscriptions.autoRegister({"org.chat.app", "com.tencent.xinWeChat"});
    EXPECT_EQ(messaging.bundleIDs(), (Strings{"org.chat.app", "com.tencent.xinWeChat"}));
}

} // namespace
} // namespace wrenfold
