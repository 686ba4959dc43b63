#include "stores/AppMembershipController.h"
#include "stores/AppMembershipMenuPlan.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"

#include "CountingUserDefaults.h"
#include "platform/sim/CapturingSystemLog.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using Strings = std::vector<std::string>;

TEST(AppMembership, DraggedDrawerAppIsKeptOnlyFromTheStripOrTheMessagingZone) {
    testing::CountingUserDefaults defaults;
    platform::CapturingSystemLog log;
    defaults.set("keptAppFinderSeededV1", true);
    DrawerStore drawer(defaults, log);
    KeptAppStore kept(defaults, log);
    drawer.add("a");
    drawer.add("m");
    AppMembershipController controller(kept, drawer);

    controller.keepDraggedApp("a", DragSource::drawer);
    controller.keepDraggedApp("a", DragSource::folder);
    controller.keepDraggedApp("b", DragSource::strip);
    EXPECT_TRUE(kept.bundleIDs().empty());
    controller.keepDraggedApp("a", DragSource::strip);
    controller.keepDraggedApp("m", DragSource::messaging);
    EXPECT_EQ(kept.bundleIDs(), (Strings{"a", "m"}));
}

TEST(AppMembership, ListRules) {
    EXPECT_EQ(AppMembershipController::orderedUniqueBundleIDs({"a", "", "b", "a", "c"}, {"c"}),
              (Strings{"a", "b"}));

    EXPECT_EQ(AppMembershipController::messagingZoneBundleIDs({"a", "b", "c"}, {"b"}, {"a"}, {"c"}),
              (Strings{"a", "c"}));
    EXPECT_EQ(AppMembershipController::messagingZoneBundleIDs({"a", "b", "c"}, {"b", "c"}, {"a"}, {"c"}),
              (Strings{"a"}));

    EXPECT_EQ(AppMembershipController::drawerBundleIDsKeptOrRunning({"a", "b", "c", "d"}, {"b"}, {"d"}),
              (Strings{"b", "d"}));

    std::vector<std::string> asked;
    const auto all = [&](const std::string& id) {
        asked.push_back(id);
        return true;
    };
    EXPECT_EQ(AppMembershipController::badgeReadableMessagingBundleIDs({"c"}, {"a", "c", "b", ""}, all),
              (Strings{"a", "b"}));
    EXPECT_EQ(asked, (Strings{"a", "b"}));
    EXPECT_EQ(AppMembershipController::badgeReadableMessagingBundleIDs(
                  {"c"}, {"a", "c", "b"}, [](const std::string& id) { return id != "b"; }),
              (Strings{"a"}));
}

TEST(AppMembership, MenuOffersMessagingToEveryAppButFinder) {
    using Item = AppMembershipMenuPlan::Item;
    EXPECT_EQ(AppMembershipMenuPlan::items("com.apple.finder", true, true),
              (std::vector<Item>{{Item::Kind::keep, true}}));
    EXPECT_EQ(AppMembershipMenuPlan::items("com.a.app", false, true),
              (std::vector<Item>{{Item::Kind::keep, false}, {Item::Kind::messaging, true}}));
}

} // namespace
} // namespace wrenfold
