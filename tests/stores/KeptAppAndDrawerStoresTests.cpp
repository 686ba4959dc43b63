#include "stores/DrawerOrderStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"

#include "CountingUserDefaults.h"
#include "platform/DesktopRoles.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"

#include "SignalCounter.h"
#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using testing::stringList;
using Strings = std::vector<std::string>;

struct ContentStores : ::testing::Test {
    testing::CountingUserDefaults defaults;
    platform::CapturingSystemLog log;

    void put(std::string_view key, platform::PropertyValue value) { defaults.set(key, std::move(value)); }
    std::optional<platform::PropertyValue> stored(std::string_view key) { return defaults.stored(key); }
};

TEST_F(ContentStores, KeptListIsNormalisedOnLoadAndRewrittenOnlyWhenThatChangedIt) {
    put("keptAppFinderSeededV1", true);
    put("keptAppBundleIDsV3", stringList({"  com.a.app \n", "com.a.app", "", "com.b.app"}));
    KeptAppStore dirty(defaults, log);
    EXPECT_EQ(dirty.bundleIDs(), (Strings{"com.a.app", "com.b.app"}));
    EXPECT_EQ(stored("keptAppBundleIDsV3"), stringList({"com.a.app", "com.b.app"}));

    const auto writes = defaults.writes();
    KeptAppStore clean(defaults, log);
    EXPECT_EQ(defaults.writes(), writes);
    EXPECT_TRUE(log.lines("kept-app-store").empty());
}

TEST_F(ContentStores, KeptValueOfAnotherTypeLoadsEmptyAndIsOverwrittenOnlyBySeedingFinder) {
    put("keptAppBundleIDsV3", 7);
    put("keptAppFinderSeededV1", true);
    KeptAppStore seeded(defaults, log);
    EXPECT_TRUE(seeded.bundleIDs().empty());
    EXPECT_EQ(stored("keptAppBundleIDsV3"), platform::PropertyValue(7));

    defaults.remove("keptAppFinderSeededV1");
    KeptAppStore unseeded(defaults, log);
    EXPECT_EQ(unseeded.bundleIDs(), (Strings{"com.apple.finder"}));
    EXPECT_EQ(stored("keptAppBundleIDsV3"), stringList({"com.apple.finder"}));
}

// The roles of another desktop for one test; the simulated desktop's come back after it.
struct DesktopRolesForTest {
    explicit DesktopRolesForTest(platform::DesktopRoles roles) {
        platform::setDesktopRoles(std::move(roles));
    }
    ~DesktopRolesForTest() { platform::setDesktopRoles(platform::DesktopRoles::simulated()); }
};

TEST_F(ContentStores, KeptListSeedsTheDesktopsOwnFileManagerAndNothingWhenItHasNone) {
    {
        const DesktopRolesForTest none({});
        KeptAppStore store(defaults, log);
        EXPECT_TRUE(store.bundleIDs().empty());
        EXPECT_FALSE(stored("keptAppFinderSeededV1")); // seeded once the desktop has one
    }
    const DesktopRolesForTest x11({"org.example.Files", {}, ""});
    KeptAppStore store(defaults, log);
    EXPECT_EQ(store.bundleIDs(), (Strings{"org.example.Files"}));
}

TEST_F(ContentStores, KeptMigrationFromV2FoldsInMessagingAndSeedsFinderOnce) {
    put("keptAppBundleIDsV2", stringList({"x"}));
    put("messagingBundleIDsV2", stringList({"y", "x"}));
    put("messagingBundleIDs", stringList({"ignored"}));
    KeptAppStore store(defaults, log);
    EXPECT_EQ(store.bundleIDs(), (Strings{"x", "y", "com.apple.finder"}));
    EXPECT_EQ(log.count("initialized keptAppBundleIDsV3 with 3 entries"), 1u);
    EXPECT_EQ(log.count("seeded Finder into keptAppBundleIDsV3 (one-shot)"), 1u);
    EXPECT_TRUE(stored("keptAppBundleIDsV2")); // older keys stay
}

TEST_F(ContentStores, KeptMigrationFromOldestKeysReadsTheDrawerAfterItsOwnMerge) {
    put("keptAppBundleIDs", stringList({"a"}));
    put("pinnedAppBundleIDs", stringList({"b"}));
    put("launchFavoriteBundleIDs", stringList({"c"}));
    DrawerStore drawer(defaults, log); // built first, as at launch
    KeptAppStore kept(defaults, log);
    EXPECT_EQ(kept.bundleIDs(), (Strings{"a", "b", "c", "com.apple.finder"}));
}

TEST_F(ContentStores, FinderRemovedByTheUserStaysRemoved) {
    {
        KeptAppStore first(defaults, log);
        first.remove("com.apple.finder");
    }
    KeptAppStore next(defaults, log);
    EXPECT_FALSE(next.contains("com.apple.finder"));
}

TEST_F(ContentStores, KeptOperationsNormaliseAndPublishOnlyChanges) {
    put("keptAppFinderSeededV1", true);
    KeptAppStore store(defaults, log);
    testing::SignalCounter changed(&store, &KeptAppStore::bundleIDsChanged);

    store.add("com.a.app\n");
    EXPECT_EQ(store.bundleIDs(), (Strings{"com.a.app"}));
    EXPECT_TRUE(store.contains("   com.a.app"));
    EXPECT_FALSE(store.contains(" \n"));
    store.add(" com.a.app ");
    EXPECT_EQ(changed.count(), 1);

    const auto writes = defaults.writes();
    store.remove("");
    store.remove("com.not.kept");
    EXPECT_EQ(defaults.writes(), writes);
    store.remove(" com.a.app");
    EXPECT_TRUE(store.bundleIDs().empty());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(stored("keptAppBundleIDsV3"), stringList({}));
}

TEST_F(ContentStores, AppsLauncherIsSeededOnlyOnAPristineInstallThatHasIt) {
    platform::VirtualClock clock;
    platform::VirtualScheduler scheduler{clock};
    platform::SimDesktop desktop(clock, scheduler);
    KeptAppStore store(defaults, log);

    store.seedAppsLauncherOnFreshInstall(InstallLineage::pristine, desktop.workspace());
    EXPECT_EQ(store.bundleIDs(), (Strings{"com.apple.finder"}));

    platform::SimDesktop::InstalledApplication launcher;
    launcher.bundleURL = "/System/Applications/Apps.app";
    launcher.application.bundleIdentifier = "com.apple.apps.launcher";
    desktop.installApplication(launcher);
    store.seedAppsLauncherOnFreshInstall(InstallLineage::priorUse, desktop.workspace());
    EXPECT_EQ(store.bundleIDs().size(), 1u);
    store.seedAppsLauncherOnFreshInstall(InstallLineage::pristine, desktop.workspace());
    EXPECT_EQ(store.bundleIDs(), (Strings{"com.apple.finder", "com.apple.apps.launcher"}));
    EXPECT_EQ(log.count("seeded com.apple.apps.launcher into keptAppBundleIDsV3 (fresh install)"), 1u);
}

TEST_F(ContentStores, DrawerMergesTheOlderKeyOnceAndRemovesIt) {
    put("drawerBundleIDs", stringList({"b"}));
    put("launchFavoriteBundleIDs", stringList({"a", "", "a", "b"}));
    DrawerStore drawer(defaults, log);
    EXPECT_EQ(drawer.bundleIDs(), (Strings{"b", "a"}));
    EXPECT_FALSE(stored("launchFavoriteBundleIDs"));
    EXPECT_EQ(stored("drawerBundleIDs"), stringList({"b", "a"}));
    EXPECT_EQ(log.count("merged 4 entries from launchFavoriteBundleIDs into drawerBundleIDs"), 1u);
}

TEST_F(ContentStores, DrawerWritesAtConstructionOnlyWhenItHasSomethingNew) {
    { DrawerStore empty(defaults, log); }
    EXPECT_EQ(defaults.writes(), 0u);
    put("drawerBundleIDs", stringList({"a"}));
    const auto writes = defaults.writes();
    DrawerStore drawer(defaults, log);
    EXPECT_EQ(defaults.writes(), writes);
}

TEST_F(ContentStores, DrawerAddIgnoresEmptyAndRepeatsAndRemoveAlwaysSaves) {
    DrawerStore drawer(defaults, log);
    testing::SignalCounter changed(&drawer, &DrawerStore::bundleIDsChanged);
    drawer.add("");
    drawer.add("a");
    drawer.add("a");
    drawer.add(" a"); // not trimmed: another entry
    EXPECT_EQ(drawer.bundleIDs(), (Strings{"a", " a"}));
    EXPECT_EQ(changed.count(), 2);

    const auto writes = defaults.writes();
    drawer.remove("absent");
    EXPECT_EQ(defaults.writes(), writes + 1);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ContentStores, DrawerOrderPutsKnownEntriesFirstThenNewOnesInDrawerOrder) {
    put("drawerDisplayOrder", stringList({"c", "b", "x"}));
    DrawerOrderStore order(defaults);
    EXPECT_EQ(order.ordered({"x", "y", "c"}), (Strings{"c", "x", "y"}));

    testing::SignalCounter changed(&order, &DrawerOrderStore::orderChanged);
    const auto writes = defaults.writes();
    order.sync({"x", "y", "c"});
    order.sync({"x", "y", "c"});
    EXPECT_EQ(defaults.writes(), writes + 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(stored("drawerDisplayOrder"), stringList({"c", "x", "y"}));
}

TEST_F(ContentStores, DrawerOrderMovesOneEntryNextToAnother) {
    struct Case {
        const char* target;
        bool after;
        Strings expected;
    };
    for (const auto& [target, after, expected] :
         {Case{"c", true, {"b", "c", "a"}}, Case{"c", false, {"b", "a", "c"}},
          Case{"z", true, {"a", "b", "c"}}, Case{"a", true, {"a", "b", "c"}}}) {
        put("drawerDisplayOrder", stringList({"a", "b", "c"}));
        DrawerOrderStore order(defaults);
        order.move("a", target, after);
        EXPECT_EQ(order.order(), expected) << target << after;
    }
}

TEST_F(ContentStores, DrawerOrderAdoptsAReorderOnlyWhenItDiffers) {
    put("drawerDisplayOrder", stringList({"a", "b"}));
    DrawerOrderStore order(defaults);
    testing::SignalCounter changed(&order, &DrawerOrderStore::orderChanged);
    order.move([](const Strings& current) { return current; });
    EXPECT_EQ(changed.count(), 0);
    order.move([](const Strings&) { return Strings{"b", "a"}; });
    EXPECT_EQ(order.order(), (Strings{"b", "a"}));
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace wrenfold
