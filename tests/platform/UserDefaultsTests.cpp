#include "platform/host/FileUserDefaults.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <sys/stat.h>

using namespace wrenfold::platform;
using wrenfold::testing::runConcurrently;
using wrenfold::testing::TempDir;

namespace {

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Says why a check in a child process failed; the parent shows it.
bool check(bool ok, const char* what) {
    if (!ok)
        std::cerr << "failed: " << what << std::endl;
    return ok;
}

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
        for (const auto& [key, value] : everyType())
            defaults.set(key, value);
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

TEST(FileUserDefaults, HostileFilesAreMovedAsideByteForByteAndTheDomainStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        // Converting a value recurses once per level: this must be refused before it runs.
        {"30,000 nested lists", "{\"a\":" + std::string(30'000, '[') + std::string(30'000, ']') + "}"},
        {"30,000 nested dictionaries", "{\"a\":" +
                                           [] {
                                               std::string text;
                                               for (int i = 0; i < 30'000; ++i)
                                                   text += "{\"k\":";
                                               return text + "1" + std::string(30'000, '}');
                                           }() +
                                           "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WRENFOLD_EXPECT_IN_CHILD([&] {
            TempDir dir;
            CapturingSystemLog log;
            const auto file = dir / "com.ostrel.wrenfold.v2.json";
            writeBytes(file, c.bytes);
            FileUserDefaults defaults(dir.path(), log);
            bool ok = check(!defaults.object("a"), "the domain starts empty");
            ok = check(readBytes(dir / "com.ostrel.wrenfold.v2.json.damaged-1") == c.bytes,
                       "kept byte for byte") &&
                 ok;
            ok = check(log.count("was damaged") == 1, "logged once") && ok;
            defaults.set("fresh", "start");
            return check(FileUserDefaults(dir.path(), log).stringForKey("fresh") == "start", "writes land") &&
                   ok;
        });
    }
}

// A value settings cannot hold costs only itself: the rest of the file is read and later written as it was.
TEST(FileUserDefaults, ValuesSettingsCannotHoldAreLeftOutAndTheRestIsKept) {
    TempDir dir;
    CapturingSystemLog log;
    const auto file = dir / "com.ostrel.wrenfold.v2.json";
    // 18446744073709551615 read as a signed integer would come back as -1.
    writeBytes(file, R"({"keep": 1, "null": null, "huge": 18446744073709551615, "list": [1, null, 2],)"
                     R"( "dictionary": {"gone": null, "kept": "z"}})");
    {
        FileUserDefaults defaults(dir.path(), log);
        EXPECT_EQ(defaults.persistentDomain("com.ostrel.wrenfold.v2"),
                  (PropertyDictionary{{"keep", 1},
                                      {"list", PropertyArray{1, 2}},
                                      {"dictionary", PropertyDictionary{{"kept", "z"}}}}));
        EXPECT_FALSE(std::filesystem::exists(dir / "com.ostrel.wrenfold.v2.json.damaged-1"));
        EXPECT_EQ(log.count("was damaged"), 0u);
        EXPECT_EQ(log.count("holds values settings cannot hold"), 1u);
        defaults.set("fresh", "start");
    }
    FileUserDefaults restarted(dir.path(), log);
    EXPECT_EQ(restarted.integerForKey("keep"), 1);
    EXPECT_EQ(restarted.stringForKey("fresh"), "start");
    EXPECT_EQ(restarted.arrayForKey("list")->size(), 2u);
}

TEST(FileUserDefaults, WritesAreCompactSoANestedDomainDoesNotGrow) {
    TempDir dir;
    CapturingSystemLog log;
    nlohmann::json nested = 1;
    for (int i = 0; i < 100; ++i)
        nested = nlohmann::json::array({nested});
    const auto file = dir / "com.ostrel.wrenfold.v2.json";
    writeBytes(file, nlohmann::json{{"nested", nested}}.dump(2));
    const auto before = std::filesystem::file_size(file);

    FileUserDefaults(dir.path(), log).set("small", 1);
    const std::string after = readBytes(file);
    EXPECT_LT(after.size(), before);
    EXPECT_EQ(after.find('\n'), std::string::npos) << after;
    EXPECT_EQ(FileUserDefaults(dir.path(), log).persistentDomain("com.ostrel.wrenfold.v2")->size(), 2u);
}

TEST(FileUserDefaults, BytesThatAreNotUtf8ReadBackIdenticalAndLaterWritesLand) {
    TempDir dir;
    CapturingSystemLog log;
    // A Linux file name may be any bytes; "$text:" and "$text" are what the encoding itself uses.
    const std::string fileName = "caf\xe9 \xff\xfe.txt";
    const PropertyDictionary byName{
        {fileName, 1}, {"$text:aGk=", 2}, {"plain", PropertyDictionary{{"$text", "aGk="}}}};
    {
        FileUserDefaults defaults(dir.path(), log);
        EXPECT_NO_THROW(defaults.set("recent", fileName));
        EXPECT_NO_THROW(defaults.set("byName", byName));
        defaults.set("after", true);
    }
    FileUserDefaults restarted(dir.path(), log);
    EXPECT_EQ(restarted.stringForKey("recent"), fileName);
    EXPECT_EQ(restarted.dictionaryForKey("byName"), byName);
    EXPECT_TRUE(restarted.boolForKey("after"));
    EXPECT_TRUE(log.messages().empty());
}

TEST(FileUserDefaults, NumbersJsonCannotHoldReadBackWithoutDamagingTheFile) {
    TempDir dir;
    CapturingSystemLog log;
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    {
        FileUserDefaults defaults(dir.path(), log);
        defaults.set("nan", std::numeric_limits<double>::quiet_NaN());
        defaults.set("list", PropertyArray{kInfinity, -kInfinity, Date{kInfinity}});
    }
    FileUserDefaults restarted(dir.path(), log);
    EXPECT_TRUE(std::isnan(restarted.doubleForKey("nan")));
    EXPECT_EQ(restarted.arrayForKey("list"), (PropertyArray{kInfinity, -kInfinity, Date{kInfinity}}));
    EXPECT_TRUE(log.messages().empty());
}

TEST(FileUserDefaults, ANonFileAtTheDomainPathIsLeftAloneAndNeverBlocks) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> plant;
        bool (*stillThere)(const struct stat&);
    };
    const Case cases[] = {
        {"a FIFO", [](const auto& path) { ::mkfifo(path.c_str(), 0600); },
         [](const struct stat& info) { return S_ISFIFO(info.st_mode); }},
        {"a folder", [](const auto& path) { std::filesystem::create_directory(path); },
         [](const struct stat& info) { return S_ISDIR(info.st_mode); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WRENFOLD_EXPECT_IN_CHILD([&] {
            TempDir dir;
            CapturingSystemLog log;
            FileUserDefaults defaults(dir.path(), log);
            const auto path = defaults.fileForDomain("com.ostrel.wrenfold.v2");
            c.plant(path);
            bool ok = check(!defaults.object("k"), "reads as empty");
            defaults.set("k", 7);
            ok = check(defaults.integerForKey("k") == 7, "kept in memory") && ok;
            ok = check(log.count("is kept in memory only") == 1, "said once") && ok;
            struct stat info {};
            return check(::lstat(path.c_str(), &info) == 0 && c.stillThere(info), "left alone") && ok;
        });
    }
}

TEST(FileUserDefaults, AWriteMergesWhatAnotherWriterStoredMeanwhile) {
    TempDir dir;
    CapturingSystemLog log;
    FileUserDefaults first(dir.path(), log);
    FileUserDefaults second(dir.path(), log);
    first.set("a", 1);
    first.setPersistentDomain({{"x", 1}}, "com.example.other");
    // Both have read the standard domain before the other wrote.
    second.set("b", 2);
    EXPECT_EQ(second.integerForKey("a"), 1) << "the merged domain is what the writer now sees";
    first.remove("a");
    second.set("c", 3);
    second.removePersistentDomain("com.example.other");

    FileUserDefaults restarted(dir.path(), log);
    EXPECT_EQ(restarted.persistentDomain("com.ostrel.wrenfold.v2"), (PropertyDictionary{{"b", 2}, {"c", 3}}));
    EXPECT_FALSE(restarted.persistentDomain("com.example.other").has_value());
    EXPECT_TRUE(log.messages().empty());
}

TEST(FileUserDefaults, BackgroundWritesAreReadAtOnceAndAllReachTheFileByFlushOrClose) {
    TempDir dir;
    CapturingSystemLog log;
    const PropertyDictionary expected{{"k0", 0}, {"k2", 2}, {"k3", 3}, {"k4", 4}};
    for (const bool closeInsteadOfFlush : {false, true}) {
        SCOPED_TRACE(closeInsteadOfFlush ? "closed" : "flushed");
        std::filesystem::remove_all(dir.path() / "prefs");
        {
            FileUserDefaults defaults(dir.path() / "prefs", log, FileUserDefaults::Writes::background);
            for (int k = 0; k < 5; ++k)
                defaults.set("k" + std::to_string(k), k);
            defaults.remove("k1");
            defaults.setPersistentDomain({{"x", 1}}, "com.example.other");
            defaults.removePersistentDomain("com.example.other");
            EXPECT_EQ(defaults.persistentDomain("com.ostrel.wrenfold.v2"), expected) << "served from memory";
            if (!closeInsteadOfFlush) {
                defaults.flush();
                EXPECT_EQ(
                    FileUserDefaults(dir.path() / "prefs", log).persistentDomain("com.ostrel.wrenfold.v2"),
                    expected);
                defaults.set("after", true);
            }
        }
        FileUserDefaults restarted(dir.path() / "prefs", log);
        auto stored = expected;
        if (!closeInsteadOfFlush)
            stored.emplace("after", true);
        EXPECT_EQ(restarted.persistentDomain("com.ostrel.wrenfold.v2"), stored);
        EXPECT_FALSE(restarted.persistentDomain("com.example.other").has_value());
    }
    EXPECT_TRUE(log.messages().empty());
}

TEST(FileUserDefaults, ABackgroundWriteMergesAnotherWritersKeysIntoMemoryAndKeepsLaterChanges) {
    TempDir dir;
    CapturingSystemLog log;
    FileUserDefaults background(dir.path(), log, FileUserDefaults::Writes::background);
    EXPECT_FALSE(background.object("a"));
    FileUserDefaults(dir.path(), log).set("a", 1);
    background.set("b", 2);
    background.flush();
    EXPECT_EQ(background.integerForKey("a"), 1) << "the merged domain is what the writer now sees";
    background.set("c", 3);
    EXPECT_EQ(background.persistentDomain("com.ostrel.wrenfold.v2"),
              (PropertyDictionary{{"a", 1}, {"b", 2}, {"c", 3}}));
    background.flush();
    EXPECT_EQ(FileUserDefaults(dir.path(), log).persistentDomain("com.ostrel.wrenfold.v2"),
              (PropertyDictionary{{"a", 1}, {"b", 2}, {"c", 3}}));
}

TEST(FileUserDefaults, TwoProcessesWritingAtOnceLoseNoKey) {
    TempDir dir;
    constexpr int kKeys = 40;
    ASSERT_TRUE(runConcurrently(2, [&](int process) {
        CapturingSystemLog log;
        FileUserDefaults defaults(dir.path(), log);
        for (int k = 0; k < kKeys; ++k)
            defaults.set("p" + std::to_string(process) + "." + std::to_string(k), k);
        return log.messages().empty();
    }));
    CapturingSystemLog log;
    const auto domain = FileUserDefaults(dir.path(), log).persistentDomain("com.ostrel.wrenfold.v2");
    ASSERT_TRUE(domain.has_value());
    EXPECT_EQ(domain->size(), 2u * kKeys);
}

TEST(UserDefaults, IntegerReadsOfNumbersNoIntegerHoldsGiveZero) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    struct Case {
        PropertyValue stored;
        std::int64_t expected;
    };
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {"nan", 0},
        {kInfinity, 0},
        {-kInfinity, 0},
        {1e300, 0},
        {9223372036854775808.0, 0},
        {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
        {-42.9, -42},
    };
    for (const auto& c : cases) {
        MemoryUserDefaults defaults;
        defaults.set("n", c.stored);
        EXPECT_EQ(defaults.integerForKey("n"), c.expected) << defaults.stringForKey("n").value_or("?");
    }
}

} // namespace
