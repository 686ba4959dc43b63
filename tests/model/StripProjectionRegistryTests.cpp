#include "model/StripProjectionRegistry.h"

#include <gtest/gtest.h>

using namespace wrenfold;

namespace {

StripItem fallbackItem(std::optional<std::string> bundleID) {
    StripItem item;
    item.id = bundleID ? "app-" + *bundleID : "app-unbundled-9";
    item.isAppLevelFallback = true;
    item.bundleIdentifier = std::move(bundleID);
    return item;
}

TEST(StripProjectionRegistry, ExplainsWhyAProjectionLeavesAWindowOut) {
    StripProjection projection;
    projection.drawerBundleIDs = {"com.example.drawer"};
    projection.messagingAbsorbedIDs = {"cgw-10"};
    projection.trashAbsorbedIDs = {WindowID("cgw-4242")};
    projection.otherDisplayIDs.edit() = {"cgw-30"};
    projection.snapshotItems = {fallbackItem(std::nullopt), fallbackItem("com.example.idle")};

    struct Case {
        const char* chipID;
        platform::WindowNumber windowNumber;
        std::optional<std::string> bundleID;
        std::string_view expected;
    };
    const Case cases[] = {
        {"cgw-10", 10, "com.example.drawer", "hiddenInDrawer"},
        {"cgw-10", 10, std::nullopt, "messagingAbsorbed"},
        {"tabgrp-1-s2", 4242, "com.example.mail", "trashAbsorbed"},
        {"cgw-30", 30, "com.example.mail", "otherDisplay"},
        {"cgw-50", 50, "com.example.idle", "appLevelFallback"},
        {"cgw-51", 51, std::nullopt, "appLevelFallback"},
        {"cgw-52", 52, "com.example.mail", "unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripProjectionRegistry::hiddenReason(c.chipID, c.windowNumber, c.bundleID, projection),
                  c.expected)
            << c.chipID;
    }
    projection.snapshotItems.clear();
    EXPECT_EQ(StripProjectionRegistry::hiddenReason("cgw-51", 51, std::nullopt, projection), "unknown");
}

TEST(StripProjectionRegistry, KeepsTheLatestRecordPerSurface) {
    StripProjectionRegistry registry;
    StripProjection first;
    first.otherDisplayIDs.edit() = {"cgw-1"};
    StripProjection second;
    second.otherDisplayIDs.edit() = {"cgw-2"};

    registry.record(first, "display-A", "surface-1");
    registry.record(second, "display-B", "surface-1");
    registry.record(first, std::nullopt, "surface-2");
    const auto before = registry.snapshotRecords();
    EXPECT_EQ(before.at("surface-1"), (StripProjectionRegistry::Record{second, "display-B"}));

    registry.removeRecord("surface-2");
    registry.removeRecord("surface-unknown");
    EXPECT_EQ(registry.snapshotRecords().size(), 1u);
    EXPECT_EQ(before.size(), 2u) << "a snapshot is a copy";
}

} // namespace
