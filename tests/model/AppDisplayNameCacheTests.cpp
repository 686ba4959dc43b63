#include "model/AppDisplayNameCache.h"

#include <gtest/gtest.h>

using namespace wrenfold;

namespace {

TEST(AppDisplayNameCache, KeepsAResolvedNameAndFallsBackToTheIdentifierWithoutStoringIt) {
    AppDisplayNameCache cache;
    int resolutions = 0;
    std::optional<std::string> answer = "Mail";
    const AppDisplayNameCache::Resolver resolve = [&](const std::string&) {
        ++resolutions;
        return answer;
    };

    for (std::optional<std::string> failed : {std::optional<std::string>{}, {""}, {"com.example.mail"}}) {
        answer = failed;
        EXPECT_EQ(cache.displayName("com.example.mail", resolve), "com.example.mail");
        EXPECT_EQ(cache.name("com.example.mail"), std::nullopt);
    }
    answer = "Mail";
    EXPECT_EQ(cache.displayName("com.example.mail", resolve), "Mail");
    answer = "Other";
    EXPECT_EQ(cache.displayName("com.example.mail", resolve), "Mail");
    EXPECT_EQ(resolutions, 4);

    cache.forget("com.example.mail");
    EXPECT_EQ(cache.displayName("com.example.mail", resolve), "Other");
}

TEST(AppDisplayNameCache, SetNameKeepsOnlyRealDisplayNames) {
    AppDisplayNameCache cache;
    cache.setName("", "com.example.mail");
    cache.setName("com.example.mail", "com.example.mail");
    EXPECT_EQ(cache.name("com.example.mail"), std::nullopt);
    cache.setName("Mail", "com.example.mail");
    EXPECT_EQ(cache.name("com.example.mail"), "Mail");
}

TEST(AppDisplayNameCache, TheResolverRunsWithoutTheLock) {
    AppDisplayNameCache cache;
    const auto name = cache.displayName("com.example.mail", [&](const std::string& bundleID) {
        cache.forget(bundleID); // would deadlock if the lock were held
        return std::optional<std::string>("Mail");
    });
    EXPECT_EQ(name, "Mail");
}

} // namespace
