#include "model/StripProjection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using ::testing::ElementsAre;

StripItem item(std::string id, std::optional<std::string> bundleID, bool fallback = false) {
    StripItem i;
    i.id = std::move(id);
    i.bundleIdentifier = std::move(bundleID);
    i.isAppLevelFallback = fallback;
    return i;
}

TEST(StripEntryTests, IdsCarryTheirKindPrefixAndLayoutForms) {
    auto titled = item("cgw-7", "com.a");
    titled.showsTitle = true;
    struct Case {
        StripEntry entry;
        std::string id;
        StripLayoutKey::Form form;
    };
    for (const auto& c : std::vector<Case>{
             {StripEntry::window(item("cgw-5", "com.a")), "cgw-5", StripLayoutKey::Form::single},
             {StripEntry::window(titled), "cgw-7", StripLayoutKey::Form::multi},
             {StripEntry::window(item("app-com.a", "com.a", true)), "app-com.a", StripLayoutKey::Form::zero},
             {StripEntry::messagingApp("com.chat", std::nullopt), "msg-app-com.chat",
              StripLayoutKey::Form::launcher},
             {StripEntry::keptApp("com.a"), "app-com.a", StripLayoutKey::Form::launcher},
             {StripEntry::pinnedFolder("/Users/me/Docs"), "folder-/Users/me/Docs",
              StripLayoutKey::Form::launcher},
             {StripEntry::shelf(), "shelf", StripLayoutKey::Form::launcher},
             {StripEntry::trash(), "trash", StripLayoutKey::Form::launcher},
             {StripEntry::divider("zone-divider-0"), "zone-divider-0", StripLayoutKey::Form::launcher},
             {StripEntry::externalDropGhost("folder"), "extghost-folder", StripLayoutKey::Form::launcher},
         }) {
        EXPECT_EQ(c.entry.id(), c.id);
        EXPECT_EQ(c.entry.layoutKey(), (StripLayoutKey{c.id, c.form}));
    }
}

TEST(StripEntryTests, AMessagingChipWithAndWithoutAMainWindowAreDifferentValuesOfOneIdentity) {
    const auto without = StripEntry::messagingApp("com.chat", std::nullopt);
    const auto with = StripEntry::messagingApp("com.chat", item("cgw-1", "com.chat"));
    EXPECT_EQ(without.id(), with.id());
    EXPECT_NE(without, with);
    EXPECT_NE(without.hashValue(), with.hashValue());
    // The same payload under another case is another value.
    EXPECT_NE(StripEntry::keptApp("x").hashValue(), StripEntry::pinnedFolder("x").hashValue());
    EXPECT_EQ(StripEntry::shelf().hashValue(), StripEntry::shelf().hashValue());
}

TEST(StripEntryTests, ProjectionQueriesNameAnApplicationsChipsInEntryOrder) {
    StripProjection projection;
    projection.entries = {StripEntry::messagingApp("com.a", std::nullopt), StripEntry::keptApp("com.a"),
                          StripEntry::window(item("cgw-1", "com.a")),
                          StripEntry::window(item("cgw-2", "com.b")),
                          StripEntry::window(item("app-com.a", "com.a", true))};
    projection.liveNatural = {StripEntry::keptApp("com.a"), StripEntry::window(item("cgw-1", "com.a"))};
    projection.snapshotItems = {item("app-com.c", "com.c", true), item("cgw-2", "com.b")};

    EXPECT_THAT(projection.chipIDs("com.a"), ElementsAre("app-com.a", "cgw-1", "app-com.a"));
    EXPECT_THAT(projection.windowChipIDs("com.a"), ElementsAre("cgw-1"));
    EXPECT_TRUE(projection.hasWindowItem("com.b"));
    EXPECT_FALSE(projection.hasWindowItem("com.c")); // a fallback is no real window
    EXPECT_EQ(projection.liveNaturalItem("cgw-1")->id, "cgw-1");
    EXPECT_EQ(projection.liveNaturalItem("app-com.a"), std::nullopt); // a kept chip has no item
}

} // namespace
} // namespace wrenfold
