#include "platform/DispatchQueue.h"
#include "platform/sim/ManualCompletions.h"
#include "platform/sim/SimFileOpener.h"
#include "platform/sim/SimFinderScripting.h"
#include "stores/StoredStringList.h"
#include "support/SimDesktopTest.h"
#include "support/TestPlatform.h"
#include "trash/FinderNewWindowOpener.h"
#include "trash/ShelfStore.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <fstream>

namespace wrenfold {
namespace {

using Paths = std::vector<std::string>;

struct ShelfStoreTest : ::testing::Test {
    testing::TestPlatform platform;
    std::shared_ptr<platform::DispatchQueue> queue =
        platform.queues.make("shelf", platform::QueueKind::serial, platform::QualityOfService::userInitiated);

    std::unique_ptr<ShelfStore> makeStore() {
        return std::make_unique<ShelfStore>(platform.defaults, *queue, platform.scheduler, platform.log,
                                            platform.paths.home().string());
    }
    Paths stored() const { return storedStringList(platform.defaults, ShelfStore::kKey).value_or(Paths{}); }
};

TEST_F(ShelfStoreTest, addingPutsNewPathsFirstStandardizedAndOnce) {
    auto shelf = makeStore();
    shelf->add({"/x/", "/x", ""});
    EXPECT_EQ(shelf->itemPaths(), Paths{"/x"});
    shelf->add({"/a", "/b"});
    EXPECT_EQ(shelf->itemPaths(), (Paths{"/a", "/b", "/x"}));
    shelf->add({"/x"});
    EXPECT_EQ(shelf->itemPaths(), (Paths{"/x", "/a", "/b"}));
    shelf->add({"/c", "/b", "/c"});
    EXPECT_EQ(shelf->itemPaths(), (Paths{"/c", "/b", "/x", "/a"}));
    EXPECT_EQ(stored(), shelf->itemPaths());
}

TEST_F(ShelfStoreTest, storedPathsThatAreNotLocalOrRepeatAreLeftOutAndLogged) {
    const std::string home = platform.paths.home().string();
    storeStringList(platform.defaults, ShelfStore::kKey,
                    {"", std::string("/\0", 2), "/a/../../b", "relative", "/b/", "~/c", home + "/c", "/d"});
    auto shelf = makeStore();
    EXPECT_EQ(shelf->itemPaths(), (Paths{"/b", home + "/c", "/d"}));
    EXPECT_EQ(platform.log.count("not a local path"), 3u);
    EXPECT_EQ(platform.log.count("listed before"), 2u);

    shelf->add({std::string("/e\0", 3), "relative", "/e"});
    EXPECT_EQ(shelf->itemPaths(), (Paths{"/e", "/b", home + "/c", "/d"}));
}

TEST_F(ShelfStoreTest, unchangedListsWriteNothing) {
    auto shelf = makeStore();
    int changes = 0;
    QObject::connect(shelf.get(), &ShelfStore::itemPathsChanged, [&] { ++changes; });
    shelf->clear();
    shelf->add({});
    shelf->add({""});
    shelf->remove("/nowhere");
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(platform.defaults.object(ShelfStore::kKey));
    shelf->add({"/a", "/b"});
    shelf->add({"/a"});
    EXPECT_EQ(changes, 1);
    shelf->remove("/a/");
    EXPECT_EQ(shelf->itemPaths(), Paths{"/b"});
}

TEST_F(ShelfStoreTest, theListSurvivesARestartStandardizedAndABadValueReadsEmpty) {
    storeStringList(platform.defaults, ShelfStore::kKey, {"/a/", "/a/", "/b"});
    EXPECT_EQ(makeStore()->itemPaths(), (Paths{"/a", "/b"}));
    makeStore()->add({"/c"});
    EXPECT_EQ(makeStore()->itemPaths(), (Paths{"/c", "/a", "/b"}));
    platform.defaults.set(ShelfStore::kKey, platform::PropertyValue(std::int64_t{3}));
    EXPECT_TRUE(makeStore()->itemPaths().empty());
}

TEST_F(ShelfStoreTest, pruningDropsOnlyItemsThatAreGoneOffTheMainThread) {
    const auto home = platform.paths.home();
    std::filesystem::create_directories(home / "kept");
    std::ofstream(home / "file") << "x";
    std::filesystem::create_symlink(home / "missing-target", home / "dangling");
    auto shelf = makeStore();
    shelf->add({(home / "deleted").string(), (home / "file/child").string(), (home / "kept").string(),
                (home / "dangling").string()});
    std::optional<bool> changed;
    shelf->prune([&](bool c) { changed = c; });
    EXPECT_FALSE(changed); // the checks wait for the queue
    platform.settle();
    EXPECT_EQ(changed, true);
    EXPECT_EQ(shelf->itemPaths(), (Paths{(home / "kept").string(), (home / "dangling").string()}));
    shelf->prune([&](bool c) { changed = c; });
    platform.settle();
    EXPECT_EQ(changed, false);
}

// ---- Finder's new window

TEST(FinderNewWindowTargetTests, preferenceCodesAndPaths) {
    const std::filesystem::path home = "/home/u";
    using Target = FinderNewWindowTarget;
    struct Case {
        std::optional<std::string> code;
        std::optional<std::string> path;
        Target target;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, Target{}},
        {"PfHm", std::nullopt, Target{}},
        {"PfDe", std::nullopt, Target{home / "Desktop"}},
        {"PfDo", std::nullopt, Target{home / "Documents"}},
        {"PfLo", "file://localhost/Users/u/My%20Work/", Target{std::filesystem::path("/Users/u/My Work/")}},
        {"PfLo", "file:///srv/x", Target{std::filesystem::path("/srv/x")}},
        {"PfLo", "relative/path", Target{}},
        {"PfLo", "/bad%zzencoding", Target{}},
        {"PfVo", "", Target{std::filesystem::path("/")}},
        {"PfVo", "/Volumes/Disk", Target{std::filesystem::path("/Volumes/Disk")}},
        {"PfXx", "/srv", Target{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.value_or("none") + " " + c.path.value_or("none"));
        EXPECT_EQ(resolveNewWindowTarget(c.code, c.path, home), c.target);
    }
}

struct OpenerTest : testing::SimDesktopTest {
    platform::SimFinderScripting finder;
    platform::SimFileOpener opener;
    platform::ManualCompletions completions{platform.queues, platform.clock};
    std::shared_ptr<FinderNewWindowOpener> newWindow;

    void SetUp() override {
        newWindow = std::make_shared<FinderNewWindowOpener>(
            FinderNewWindowOpener::Services{.finder = finder,
                                            .workspace = workspace,
                                            .opener = opener,
                                            .defaults = platform.defaults,
                                            .environment = platform.environment,
                                            .clock = platform.clock,
                                            .log = platform.log,
                                            .queues = platform.queues,
                                            .completions = completions,
                                            .home = platform.paths.home()});
    }
    void setPreference(const std::string& code, const std::string& path = {}) {
        platform::PropertyDictionary finderDomain{{"NewWindowTarget", platform::PropertyValue(code)}};
        if (!path.empty())
            finderDomain.insert_or_assign("NewWindowTargetPath", platform::PropertyValue(path));
        platform.defaults.setPersistentDomain(finderDomain, "com.apple.finder");
    }
};

TEST_F(OpenerTest, aDeliveredReopenEventOpensNothingElse) {
    newWindow->openNewWindow();
    EXPECT_EQ(finder.requestCount(platform::SimFinderScripting::Request::reopen), 1u);
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(OpenerTest, aFailedReopenOpensThePreferredPlainFolder) {
    finder.setError(platform::SimFinderScripting::Request::reopen, -1708);
    const auto folder = platform.paths.home() / "Work Dir";
    std::filesystem::create_directories(folder);
    setPreference("PfLo", "file://localhost" + QUrl::fromLocalFile(QString::fromStdString(folder.string()))
                                                   .toString(QUrl::FullyEncoded)
                                                   .mid(7)
                                                   .toStdString());
    newWindow->openNewWindow();
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened.front().file, folder);
}

TEST_F(OpenerTest, withTheSwitchOffAMissingOrPackageFolderOpensHome) {
    platform.environment.set("VUZE_FINDER_REOPEN_EVENT", "0");
    for (const std::string name : {"Missing", "Tool.app"}) {
        SCOPED_TRACE(name);
        opener.opened.clear();
        if (name.ends_with(".app"))
            std::filesystem::create_directories(platform.paths.home() / name);
        setPreference("PfLo", (platform.paths.home() / name).string());
        newWindow->openNewWindow();
        EXPECT_EQ(finder.requestCount(platform::SimFinderScripting::Request::reopen), 0u);
        ASSERT_EQ(opener.opened.size(), 1u);
        EXPECT_EQ(opener.opened.front().file, platform.paths.home());
    }
}

TEST(BoundedDirectoryProbeTests, aHungCheckAnswersUnknownAndBlocksFurtherChecks) {
    testing::TestPlatform platform;
    platform::ManualCompletions completions{platform.queues, platform.clock};
    completions.stalled = true;
    int checks = 0;
    BoundedDirectoryProbe probe(
        0.5, [&](const std::filesystem::path&) { return ++checks, true; }, platform.queues, completions);
    EXPECT_EQ(probe.probe("/srv"), BoundedDirectoryProbe::Answer::unknown);
    EXPECT_EQ(probe.probe("/srv"), BoundedDirectoryProbe::Answer::unknown);
    platform.queues.drainAll(); // the first check finishes late
    EXPECT_EQ(checks, 1);
    completions.stalled = false;
    EXPECT_EQ(probe.probe("/srv"), BoundedDirectoryProbe::Answer::directory);
}

} // namespace
} // namespace wrenfold
