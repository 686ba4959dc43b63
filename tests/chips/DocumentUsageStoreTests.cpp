#include "chips/DocumentUsageStore.h"

#include "platform/Paths.h"
#include "platform/sim/SimRecentDocuments.h"
#include "support/SimDesktopTest.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sys/stat.h>

namespace wrenfold {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Names that sort as their numbers do.
std::string padded(const std::string& stem, int n) {
    const auto digits = std::to_string(n);
    return stem + std::string(3 - digits.size(), '0') + digits;
}

// 2026-01-01T00:00:00Z, the virtual clock's first date, in seconds since 2001-01-01.
constexpr double kStartIn2001 = 1767225600.0 - 978307200.0;

struct DocumentUsageStoreTest : testing::SimDesktopTest {
    platform::SimRecentDocuments recent;
    fs::path volumes = platform.home / "Volumes";
    fs::path file = platform.paths.applicationSupport() / platform::kBundleIdentifier / "document-usage.json";

    // The store as just made: its file is read on its queue, which has not run yet.
    std::unique_ptr<DocumentUsageStore> makeUnread() {
        return std::make_unique<DocumentUsageStore>(DocumentUsageStore::Services{platform.clock,
                                                                                 platform.scheduler,
                                                                                 platform.queues,
                                                                                 platform.paths,
                                                                                 platform.log,
                                                                                 recent,
                                                                                 workspace,
                                                                                 {volumes}});
    }
    std::unique_ptr<DocumentUsageStore> make() {
        auto store = makeUnread();
        platform.settle();
        return store;
    }
    void advance(double seconds) {
        platform.scheduler.advance(seconds);
        platform.settle();
    }
    void writeFile(const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    json saved() {
        std::ifstream in(file);
        return json::parse(in);
    }
    fs::path touch(const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path;
    }
};

TEST_F(DocumentUsageStoreTest, SavesTheWholeUsageOneSecondAfterTheLastChangeAsAPrivateFile) {
    auto store = make();
    store->recordOpen("com.example.edit", "/docs/a.txt");
    advance(0.6);
    // A second change postpones the save: one write, 1.0 s after the last change.
    store->noteTopDocument("com.example.view", std::nullopt);
    advance(0.9);
    EXPECT_FALSE(fs::exists(file));
    advance(0.1);
    ASSERT_TRUE(fs::exists(file));

    const json expected = {
        {"version", 1},
        {"bundles",
         {{"com.example.edit",
           {{"files", {{"/docs/a.txt", {{"count", 1}, {"lastOpened", kStartIn2001}}}}},
            {"lastTop", "/docs/a.txt"},
            {"touchedAt", kStartIn2001}}},
          // Never touched: no files, no "lastTop" member and the distant past.
          {"com.example.view", {{"files", json::object()}, {"touchedAt", -63113904000.0}}}}}};
    EXPECT_EQ(saved(), expected);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Read back by a new store exactly as it was.
    const auto before = store->usage();
    EXPECT_EQ(make()->usage(), before);
}

TEST_F(DocumentUsageStoreTest, AnUnusableFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::string valid =
        R"({"version":1,"bundles":{"a":{"files":{"/x":{"count":2,"lastOpened":5.5}},"touchedAt":7}}})";
    const struct {
        const char* name;
        std::string text;
        const char* aside; // nothing when the file is usable
    } cases[] = {
        {"valid", valid, nullptr},
        {"no lastTop, null lastTop",
         R"({"version":1,"bundles":{"a":{"files":{},"touchedAt":1,"lastTop":null}}})", nullptr},
        {"malformed", "{\"version\":1,", "damaged-1"},
        {"another version", R"({"version":2,"bundles":{}})", "other-version-1"},
        {"document without lastOpened",
         R"({"version":1,"bundles":{"a":{"files":{"/x":{"count":1}},"touchedAt":1}}})", "damaged-1"},
        {"count with a fraction",
         R"({"version":1,"bundles":{"a":{"files":{"/x":{"count":1.5,"lastOpened":1}},"touchedAt":1}}})",
         "damaged-1"},
        {"date as a string", R"({"version":1,"bundles":{"a":{"files":{},"touchedAt":"2020"}}})", "damaged-1"},
        {"no bundles", R"({"version":1})", "damaged-1"},
        {"negative count",
         R"({"version":1,"bundles":{"a":{"files":{"/x":{"count":-1,"lastOpened":1}},"touchedAt":1}}})",
         "damaged-1"},
        {"nested past any sane depth", std::string(100000, '[') + std::string(100000, ']'), "damaged-1"},
    };
    for (const auto& c : cases) {
        fs::remove_all(file.parent_path());
        writeFile(c.text);
        auto store = make();
        if (!c.aside) {
            EXPECT_EQ(store->usage().size(), 1u) << c.name;
            EXPECT_TRUE(fs::exists(file)) << c.name;
            continue;
        }
        EXPECT_TRUE(store->usage().empty()) << c.name;
        fs::path aside = file;
        aside += std::string(".") + c.aside;
        EXPECT_FALSE(fs::exists(file)) << c.name;
        EXPECT_TRUE(fs::exists(aside)) << c.name;
        // The next save writes a fresh file and leaves the kept one as it was.
        store->recordOpen("b", "/y");
        advance(1.0);
        std::ifstream in(aside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text) << c.name;
        EXPECT_EQ(saved()["version"], 1) << c.name;
    }
    EXPECT_TRUE((platform.log.count("moved aside") > 0));
}

TEST_F(DocumentUsageStoreTest, CountsAreUnsignedAndStopAtTheLargest) {
    writeFile(R"({"version":1,"bundles":{"a":{"files":{"/x":{"count":18446744073709551615,"lastOpened":1},)"
              R"("/y":{"count":18446744073709551614,"lastOpened":1}},"touchedAt":1}}})");
    auto store = make();
    constexpr auto kLargest = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(store->usage().at("a").files.at("/x").count, kLargest);
    store->recordOpen("a", "/x");
    store->recordOpen("a", "/y");
    store->recordOpen("a", "/y");
    EXPECT_EQ(store->usage().at("a").files.at("/x").count, kLargest);
    EXPECT_EQ(store->usage().at("a").files.at("/y").count, kLargest);
    EXPECT_EQ(DocumentUsageStore::rankedPaths(store->usage().at("a").files, {"/r"}, 3).back(), "/r")
        << "the largest count ranks first, never as a negative one";
    store->stop();
    EXPECT_EQ(saved()["bundles"]["a"]["files"]["/x"]["count"].get<std::uint64_t>(), kLargest);
}

TEST_F(DocumentUsageStoreTest, NamesThatAreNotUtf8AreLeftOutOfTheFileAndTheRestIsSaved) {
    auto store = make();
    store->recordOpen("com.example.edit", "/docs/plain.txt");
    store->recordOpen("com.example.edit", "/docs/caf\xe9.txt");
    store->recordOpen("com.example.\xff", "/docs/other.txt");
    store->noteTopDocument("com.example.view", "/docs/\xc3");
    EXPECT_NO_THROW(store->stop());
    const auto bundles = saved()["bundles"];
    EXPECT_EQ(bundles.size(), 2u);
    EXPECT_EQ(bundles["com.example.edit"]["files"].size(), 1u);
    EXPECT_TRUE(bundles["com.example.edit"]["files"].contains("/docs/plain.txt"));
    EXPECT_FALSE(bundles["com.example.edit"].contains("lastTop"));
    EXPECT_FALSE(bundles["com.example.view"].contains("lastTop"));
    EXPECT_EQ(platform.log.count("left 4 application or document names out of document-usage.json"), 1u);
    // Still counted while the program runs.
    EXPECT_EQ(store->usage().at("com.example.edit").files.size(), 2u);
}

TEST_F(DocumentUsageStoreTest, AFileBeyondTheLimitsIsCutToThemWhenRead) {
    json bundles = json::object();
    for (int app = 0; app < 45; ++app) {
        json files = json::object();
        for (int i = 0; i < 300; ++i) {
            files[padded("/f", i)] = {{"count", i}, {"lastOpened", 1}};
        }
        bundles[padded("app", app)] = {{"files", files}, {"touchedAt", app}};
    }
    writeFile(json{{"version", 1}, {"bundles", bundles}}.dump());
    auto store = make();
    store->recordOpen("app044", "/f299");
    store->stop();
    const auto written = saved()["bundles"];
    EXPECT_EQ(written.size(), 40u);
    EXPECT_FALSE(written.contains("app004")) << "the applications touched longest ago go";
    EXPECT_TRUE(written.contains("app005"));
    const auto files = written["app044"]["files"];
    EXPECT_EQ(files.size(), 200u);
    EXPECT_FALSE(files.contains("/f099")) << "the least used paths go";
    EXPECT_TRUE(files.contains("/f100"));
    EXPECT_EQ(files["/f299"]["count"], 300);
}

TEST_F(DocumentUsageStoreTest, TheFileIsReadOnTheQueueAndOpensCountedMeanwhileAreAdded) {
    writeFile(R"({"version":1,"bundles":{"a":{"files":{"/x":{"count":2,"lastOpened":1}},"touchedAt":1}}})");
    auto store = makeUnread();
    EXPECT_TRUE(store->usage().empty()) << "nothing is read on the main thread";
    store->recordOpen("a", "/x");
    store->recordOpen("b", "/y");
    platform.settle();
    advance(1.0);
    EXPECT_EQ(store->usage().at("a").files.at("/x").count, 3u);
    EXPECT_EQ(store->usage().at("b").files.at("/y").count, 1u);
    EXPECT_EQ(saved()["bundles"]["a"]["files"]["/x"]["count"], 3);

    // Stopped before its read ran: the read is waited for, and nothing read is lost.
    auto early = makeUnread();
    early->recordOpen("a", "/x");
    early->stop();
    EXPECT_EQ(saved()["bundles"]["a"]["files"]["/x"]["count"], 4);
    EXPECT_TRUE(saved()["bundles"].contains("b"));
}

TEST_F(DocumentUsageStoreTest, AnOversizedFileIsMovedAsideUnread) {
    writeFile(R"({"version":1,"bundles":{}})");
    fs::resize_file(file, DocumentUsageStore::kMaximumFileSize + 1);
    auto store = make();
    EXPECT_TRUE(store->usage().empty());
    EXPECT_FALSE(fs::exists(file));
    fs::path aside = file;
    aside += ".oversized-1";
    EXPECT_EQ(fs::file_size(aside), DocumentUsageStore::kMaximumFileSize + 1);
    EXPECT_EQ(platform.log.count("document-usage.json is oversized; moved aside"), 1u);
}

TEST_F(DocumentUsageStoreTest, OnlyAChangeOfTheMostRecentDocumentToAnotherCountsAnOpen) {
    auto store = make();
    const auto& usage = store->usage();
    // The first document is a baseline.
    store->noteTopDocument("app", "/A");
    EXPECT_TRUE(usage.at("app").files.empty());
    EXPECT_EQ(usage.at("app").lastTop, "/A");
    EXPECT_EQ(usage.at("app").touchedAt, platform.clock.now());
    advance(1.0);
    ASSERT_TRUE(fs::exists(file));

    // The same document again changes nothing and saves nothing.
    fs::remove(file);
    platform.clock.advance(5);
    store->noteTopDocument("app", "/A");
    advance(2.0);
    EXPECT_FALSE(fs::exists(file));

    store->noteTopDocument("app", "/B");
    store->noteTopDocument("app", "/A");
    EXPECT_EQ(usage.at("app").files.at("/A").count, 1u);
    EXPECT_EQ(usage.at("app").files.at("/B").count, 1u);

    // To none and back: nothing counted, the next document is a baseline again.
    store->noteTopDocument("app", std::nullopt);
    store->noteTopDocument("app", "/C");
    EXPECT_FALSE(usage.at("app").files.contains("/C"));

    // A picked document counts at once, and its later notice as the most recent one does not count again.
    store->recordOpen("app", "/D");
    store->recordOpen("app", "/D");
    store->noteTopDocument("app", "/D");
    EXPECT_EQ(usage.at("app").files.at("/D").count, 2u);
}

TEST_F(DocumentUsageStoreTest, KeepsTwoHundredPathsPerApplicationAndFortyApplications) {
    std::map<std::string, DocumentUsageRecord> files;
    for (int i = 0; i < 200; ++i) {
        files[padded("/f", i)] = {2, platform::Date{100.0 + i}};
    }
    // The new path is the least used, so it survives as the 201st; the next new path evicts it.
    files = DocumentUsageStore::countOpen(files, "/new1", platform::Date{500}, 200);
    EXPECT_EQ(files.size(), 201u);
    files = DocumentUsageStore::countOpen(files, "/new2", platform::Date{600}, 200);
    EXPECT_EQ(files.size(), 201u);
    EXPECT_FALSE(files.contains("/new1"));
    EXPECT_TRUE(files.contains("/new2"));
    // Among equal counts the oldest open goes first.
    files = DocumentUsageStore::countOpen(files, "/new2", platform::Date{700}, 200);
    EXPECT_EQ(files.size(), 200u);
    EXPECT_FALSE(files.contains("/f000"));

    auto store = make();
    for (int i = 0; i < 41; ++i) {
        platform.clock.advance(1);
        store->recordOpen(padded("app", i), "/doc");
    }
    EXPECT_EQ(store->usage().size(), 40u);
    EXPECT_FALSE(store->usage().contains("app000"));
}

TEST_F(DocumentUsageStoreTest, RanksCountedDocumentsFirstThenTheRecentListAndDropsVanishedOnes) {
    const std::map<std::string, DocumentUsageRecord> files = {
        {"/counted-twice", {2, platform::Date{10}}}, {"/counted-late", {1, platform::Date{30}}},
        {"/z-tie", {1, platform::Date{20}}},         {"/a-tie", {1, platform::Date{20}}},
        {"/r-tie", {1, platform::Date{20}}},
    };
    EXPECT_EQ(DocumentUsageStore::rankedPaths(files, {"/recent1", "/r-tie", "/recent1", "/recent2"}, 10),
              (std::vector<std::string>{"/counted-twice", "/counted-late", "/r-tie", "/a-tie", "/z-tie",
                                        "/recent1", "/recent2"}));

    auto store = make();
    // Without usage: the recent list in its order, up to the limit.
    EXPECT_EQ(store->mostUsedFiles("app", {"/r1", "/r2", "/r3"}, 2),
              (std::vector<std::string>{"/r1", "/r2"}));

    const auto kept = touch(platform.home / "kept.txt").string();
    const auto vanished = (platform.home / "vanished.txt").string();
    // On a volume that is not mounted now: kept for when it comes back, but not offered.
    fs::create_directories(volumes / "Other");
    const auto away = (volumes / "USB" / "report.txt").string();
    for (const auto& path : {kept, vanished, away}) {
        store->recordOpen("app", path);
    }
    EXPECT_EQ(store->mostUsedFiles("app", {"/r1"}, 10), (std::vector<std::string>{kept, "/r1"}));
    advance(1.0);
    const auto savedFiles = saved()["bundles"]["app"]["files"];
    EXPECT_TRUE(savedFiles.contains(kept));
    EXPECT_TRUE(savedFiles.contains(away));
    EXPECT_FALSE(savedFiles.contains(vanished));
}

TEST_F(DocumentUsageStoreTest, StoppingWritesThePendingSaveAtOnceAndAFailedSaveIsLogged) {
    auto store = make();
    store->recordOpen("app", "/doc");
    store->stop();
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(saved()["bundles"]["app"]["files"]["/doc"]["count"], 1);

    // A file where the folder belongs: the save fails and says so.
    fs::remove_all(file.parent_path());
    touch(file.parent_path());
    store->recordOpen("app", "/other");
    advance(1.0);
    EXPECT_TRUE((platform.log.count("cannot save") > 0));
}

// ---- Observation of the recent-documents lists

struct DocumentUsageObservationTest : DocumentUsageStoreTest {
    std::unique_ptr<DocumentUsageStore> store = make();
    double stamp = 1;

    void writeList(const std::string& bundleID, std::vector<fs::path> documents) {
        recent.setList(bundleID, std::move(documents), platform::Date{stamp++});
    }
    std::uint64_t count(const std::string& bundleID, const std::string& path) {
        const auto app = store->usage().find(bundleID);
        if (app == store->usage().end() || !app->second.files.contains(path))
            return 0;
        return app->second.files.at(path).count;
    }
};

TEST_F(DocumentUsageObservationTest, AChangedListIsReadAfterItsBurstAndItsNewMostRecentDocumentCounted) {
    writeList("com.example.edit", {"/a"});
    store->start();
    platform.settle();
    // The lists present at start are only a baseline.
    EXPECT_EQ(recent.documentReads(), 0u);

    writeList("com.example.edit", {"/b", "/a"});
    advance(0.2);
    writeList("com.example.edit", {"/c", "/b", "/a"});
    advance(0.2);
    EXPECT_EQ(recent.documentReads(), 0u);
    advance(0.1);
    // One read for the burst: "/c" is the first document noted, so only a baseline.
    EXPECT_EQ(recent.documentReads(), 1u);
    EXPECT_EQ(store->usage().at("com.example.edit").lastTop, "/c");

    writeList("com.example.edit", {"/a", "/c"});
    advance(0.3);
    EXPECT_EQ(count("com.example.edit", "/a"), 1u);
    // Rewritten with the same first document: read, noted, nothing counted.
    writeList("com.example.edit", {"/a", "/z"});
    advance(0.3);
    EXPECT_EQ(recent.documentReads(), 3u);
    EXPECT_EQ(count("com.example.edit", "/a"), 1u);
}

TEST_F(DocumentUsageObservationTest, AnActivatedApplicationHasItsListReadAndUnsafeNamesAreNeverUsed) {
    store->start();
    store->start();
    platform.settle();
    recent.setList("com.example.edit", {"/a"}, platform::Date{1});
    recent.setList("com.example.edit", {"/b"}, platform::Date{1});
    const auto pid = launch("com.example.edit");
    desktop.activateApplication(pid);
    platform.settle();
    EXPECT_EQ(store->usage().at("com.example.edit").lastTop, "/b");

    // An identifier that could name a path outside the lists' folder is never read.
    for (const auto* unsafe : {"../com.example.edit", ".hidden", "a/b"}) {
        desktop.activateApplication(launch(unsafe));
    }
    platform.settle();
    EXPECT_EQ(recent.documentReads(), 1u);
    EXPECT_FALSE(DocumentUsageStore::isUsableListName(""));
    EXPECT_TRUE(DocumentUsageStore::isUsableListName("com.example.edit"));
}

TEST_F(DocumentUsageObservationTest, AfterARestartTheFirstScanComparesAgainstTheStampsFromBeforeTheStop) {
    writeList("com.example.edit", {"/a"});
    store->start();
    platform.settle();
    store->stop();
    writeList("com.example.edit", {"/b", "/a"});
    advance(1.0);
    EXPECT_EQ(recent.documentReads(), 0u);
    store->start();
    platform.settle();
    EXPECT_EQ(recent.documentReads(), 1u);
    EXPECT_EQ(store->usage().at("com.example.edit").lastTop, "/b");
}

} // namespace
} // namespace wrenfold
