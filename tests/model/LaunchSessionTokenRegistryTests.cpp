#include "model/LaunchSessionTokenRegistry.h"

#include <gtest/gtest.h>

#include <limits>

using namespace wrenfold;

namespace {

using Registry = LaunchSessionTokenRegistry<std::string>;

TEST(LaunchSessionTokenRegistry, AStaleTokenNeitherReadsNorChangesTheCurrentSession) {
    Registry registry;
    const auto first = registry.insert("first", "com.example.mail");
    const auto second = registry.insert("second", "com.example.mail");
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);

    EXPECT_EQ(registry.value("com.example.mail", first), std::nullopt);
    EXPECT_FALSE(registry.replaceValue("late", "com.example.mail", first));
    EXPECT_EQ(registry.removeValue("com.example.mail", first), std::nullopt);
    EXPECT_EQ(registry.value("com.example.mail", second), "second");

    EXPECT_TRUE(registry.replaceValue("updated", "com.example.mail", second));
    EXPECT_EQ(registry.removeValue("com.example.mail", second), "updated");
    EXPECT_TRUE(registry.bundleIDs().empty());
    EXPECT_FALSE(registry.replaceValue("again", "com.example.mail", second))
        << "a removed session stays removed";
}

TEST(LaunchSessionTokenRegistry, RemoveAllReturnsValuesByBundleAndKeepsTheTokenSequence) {
    Registry registry;
    registry.insert("zed", "com.z");
    registry.insert("alpha", "com.a");
    registry.insert("mid", "com.m");
    EXPECT_EQ(registry.values(), (std::vector<std::string>{"alpha", "mid", "zed"}));
    EXPECT_EQ(registry.bundleIDs(), (std::set<std::string>{"com.a", "com.m", "com.z"}));
    EXPECT_EQ(registry.removeAll(), (std::vector<std::string>{"alpha", "mid", "zed"}));
    EXPECT_TRUE(registry.values().empty());
    EXPECT_EQ(registry.insert("next", "com.a"), 4u);
}

TEST(LaunchSessionTokenRegistry, TokensWrapToOneAndNeverHandOutZero) {
    Registry registry(std::numeric_limits<Registry::Token>::max());
    EXPECT_EQ(registry.insert("last", "com.a"), std::numeric_limits<Registry::Token>::max());
    EXPECT_EQ(registry.insert("wrapped", "com.b"), 1u);
    EXPECT_EQ(Registry(0).insert("x", "com.a"), 1u);
}

} // namespace
