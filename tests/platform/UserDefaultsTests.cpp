#include "platform/host/FileUserDefaults.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace wrenfold::platform;
using wrenfold::testing::TempDir;

namespace {

PropertyDictionary everyType() {
    return PropertyDictionary{
        {"bool", true},
        {"integer", 1},
        {"double", 1.0},
        {"string", "Dock & Co/\"quoted\""},
        {"data", Bytes{0, 1, 2, 255}},
        {"date", Date{1767225600.5}},
        {"array", PropertyArray{1, "two", 3.5, false}},
        {"dictionary", PropertyDictionary{{"nested", PropertyDictionary{{"$date", "not a tag"}}}, {"n", 2}}},
    };
}

TEST(FileUserDefaults, EveryTypeSurvivesARestartExactly) {
    TempDir dir;
    CapturingSystemLog log;
    {
        FileUserDefaults defaults(dir.path(), log);
        for (const auto& [key, value] : everyType()) defaults.set(key, value);
        defaults.setPersistentDomain({{"autohide", true}}, "com.example.other");
    }
    FileUserDefaults restarted(dir.path(), log);
    for (const auto& [key, value] : everyType()) {
        auto read = restarted.object(key);
        ASSERT_TRUE(read.has_value()) << key;
        EXPECT_EQ(*read, value) << key;
    }
    EXPECT_TRUE(restarted.object("bool")->is<bool>());
    EXPECT_TRUE(restarted.object("integer")->is<std::int64_t>());
    EXPECT_TRUE(restarted.object("double")->is<double>());
    EXPECT_EQ(restarted.persistentDomain("com.example.other"), (PropertyDictionary{{"autohide", true}}));

    struct stat info {};
    ASSERT_EQ(::stat(restarted.fileForDomain("com.ostrel.wrenfold.v2").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(log.messages().empty());
}

TEST(FileUserDefaults, RegisteredDefaultsAreReadButNeverWritten) {
    TempDir dir;
    CapturingSystemLog log;
    {
        FileUserDefaults defaults(dir.path(), log);
        defaults.registerDefaults({{"com.corvelle.windowLift", true}, {"height", 48}});
        EXPECT_TRUE(defaults.boolForKey("com.corvelle.windowLift"));
        EXPECT_EQ(defaults.integerForKey("height"), 48);
        defaults.set("height", 56);
        EXPECT_EQ(defaults.integerForKey("height"), 56);
        defaults.remove("height");
        EXPECT_EQ(defaults.integerForKey("height"), 48) << "removing falls back to the registered value";
    }
    FileUserDefaults restarted(dir.path(), log);
    EXPECT_FALSE(restarted.object("com.corvelle.windowLift").has_value());
    EXPECT_EQ(restarted.persistentDomain("com.ostrel.wrenfold.v2"), PropertyDictionary{});
}

TEST(FileUserDefaults, DamagedFileIsKeptAsideAndTheDomainStartsEmpty) {
    TempDir dir;
    CapturingSystemLog log;
    const auto file = dir / "com.ostrel.wrenfold.v2.json";
    std::ofstream(file) << "{\"keptAppBundleIDsV3\": [\"a\", ";
    FileUserDefaults defaults(dir.path(), log);
    EXPECT_FALSE(defaults.object("keptAppBundleIDsV3").has_value());
    EXPECT_TRUE(std::filesystem::exists(dir / "com.ostrel.wrenfold.v2.json.damaged-1"));
    EXPECT_EQ(log.count("was damaged"), 1u);
    defaults.set("fresh", "start");
    FileUserDefaults restarted(dir.path(), log);
    EXPECT_EQ(restarted.stringForKey("fresh"), "start");
}

TEST(UserDefaults, PersistentDomainTellsAbsentFromEmptyAndReadsCoerceLikeThePlatform) {
    MemoryUserDefaults defaults;
    EXPECT_FALSE(defaults.persistentDomain("com.example.none").has_value());
    defaults.setPersistentDomain({}, "com.example.empty");
    EXPECT_EQ(defaults.persistentDomain("com.example.empty"), PropertyDictionary{});
    defaults.removePersistentDomain("com.example.empty");
    EXPECT_FALSE(defaults.persistentDomain("com.example.empty").has_value());
    EXPECT_FALSE(defaults.storage().contains("com.example.empty"));

    defaults.set("s", "YES");
    defaults.set("n", 2.7);
    defaults.set("d", Bytes{1});
    EXPECT_TRUE(defaults.boolForKey("s"));
    EXPECT_EQ(defaults.integerForKey("n"), 2);
    EXPECT_EQ(defaults.stringForKey("n"), "2.7");
    EXPECT_FALSE(defaults.stringForKey("d").has_value());
    EXPECT_FALSE(defaults.arrayForKey("s").has_value());
    EXPECT_FALSE(defaults.boolForKey("missing"));
}

} // namespace
