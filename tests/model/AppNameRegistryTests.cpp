#include "model/AppNameRegistry.h"

#include <gtest/gtest.h>

using namespace wrenfold;

namespace {

// Loaders over a scripted world that count how often they are asked.
struct Loaders {
    std::map<std::string, AppNameRegistry::NameSet> installed;
    std::map<std::string, std::string> running;
    std::map<std::string, int> bundleReads;
    std::map<std::string, int> runningReads;

    AppNameRegistry makeRegistry() {
        return AppNameRegistry(
            [this](const std::string& bundleID) {
                ++bundleReads[bundleID];
                const auto it = installed.find(bundleID);
                return it == installed.end() ? AppNameRegistry::NameSet{} : it->second;
            },
            [this](const std::string& bundleID) -> std::optional<std::string> {
                ++runningReads[bundleID];
                const auto it = running.find(bundleID);
                if (it == running.end())
                    return std::nullopt;
                return it->second;
            });
    }
};

TEST(AppNameRegistry, MatchesTitlesThatAreOnlyTheApplicationsName) {
    Loaders world;
    world.installed["com.example.mail"] = {"mail", "mail app"};
    world.running["com.example.mail"] = "  Post Office\n";
    auto registry = world.makeRegistry();

    EXPECT_EQ(registry.names("com.example.mail"),
              (AppNameRegistry::NameSet{"mail", "mail app", "post office"}));
    for (const char* title : {"Mail", "  MAIL \n", "post OFFICE"})
        EXPECT_TRUE(registry.isKnownName(title, "com.example.mail")) << title;
    for (const char* title : {"", " \t\n", "Mailbox"})
        EXPECT_FALSE(registry.isKnownName(title, "com.example.mail")) << title;
}

TEST(AppNameRegistry, NamesCompareAsText) {
    Loaders world;
    world.installed["com.example.cafe"] = {AppNameRegistry::normalizedName("Cafe\u0301")};
    auto registry = world.makeRegistry();
    EXPECT_TRUE(registry.isKnownName(" CAF\u00c9 ", "com.example.cafe"))
        << "composed and decomposed forms are one name";
}

TEST(AppNameRegistry, AnAppThatDoesNotRunIsAskedAgainButItsBundleIsReadOnce) {
    Loaders world;
    auto registry = world.makeRegistry();
    EXPECT_EQ(registry.names("com.tencent.xinWeChat"), (AppNameRegistry::NameSet{"weixin"}))
        << "the alias needs no bundle";
    EXPECT_TRUE(registry.isKnownName("WeiXin", "com.tencent.xinWeChat"));
    EXPECT_EQ(registry.names("com.example.gone"), AppNameRegistry::NameSet{});
    registry.names("com.example.gone");
    EXPECT_EQ(world.bundleReads["com.example.gone"], 1);
    EXPECT_EQ(world.runningReads["com.example.gone"], 2);

    world.running["com.example.gone"] = "Gone";
    registry.names("com.example.gone");
    registry.names("com.example.gone");
    EXPECT_EQ(world.runningReads["com.example.gone"], 3) << "a seen running name completes the entry";
    EXPECT_EQ(world.bundleReads["com.example.gone"], 1);
}

TEST(AppNameRegistry, NotedRunningNamesCompleteTheEntryAndBlankOnesChangeNothing) {
    Loaders world;
    world.installed["com.example.notes"] = {"notes"};
    auto registry = world.makeRegistry();

    registry.noteRunningName(" \n ", "com.example.notes");
    EXPECT_EQ(world.bundleReads["com.example.notes"], 0);

    registry.noteRunningName("Notizen", "com.example.notes");
    EXPECT_EQ(registry.names("com.example.notes"), (AppNameRegistry::NameSet{"notes", "notizen"}));
    EXPECT_EQ(world.runningReads["com.example.notes"], 0);
}

TEST(AppNameRegistry, ForgettingRereadsTheBundleAndTakesTheNewRunningName) {
    Loaders world;
    world.installed["com.example.notes"] = {"notes"};
    auto registry = world.makeRegistry();
    registry.noteRunningName("Notes", "com.example.notes");

    world.installed["com.example.notes"] = {"notes 2"};
    registry.forget("com.example.notes");
    registry.noteRunningName("Notes Two", "com.example.notes");
    EXPECT_EQ(registry.names("com.example.notes"), (AppNameRegistry::NameSet{"notes 2", "notes two"}));
    EXPECT_EQ(world.bundleReads["com.example.notes"], 2);
}

TEST(AppNameRegistry, LoadersRunWithoutTheLock) {
    AppNameRegistry* self = nullptr;
    AppNameRegistry registry(
        [&](const std::string& bundleID) {
            self->forget("com.example.other"); // would deadlock if the lock were held
            return AppNameRegistry::NameSet{bundleID};
        },
        [&](const std::string& bundleID) -> std::optional<std::string> {
            if (bundleID != "com.example.app")
                return std::nullopt;
            return *self->names("com.example.helper").begin(); // also needs the lock
        });
    self = &registry;
    EXPECT_EQ(registry.names("com.example.app"),
              (AppNameRegistry::NameSet{"com.example.app", "com.example.helper"}));
}

} // namespace
