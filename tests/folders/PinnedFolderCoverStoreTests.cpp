#include "folders/PinnedFolderCoverStore.h"

#include "folders/FolderIconResolver.h"
#include "platform/host/HostAppIcons.h"
#include "platform/host/HostFileIcons.h"
#include "platform/host/InotifyDirectoryEvents.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace wrenfold {
namespace {

namespace fs = std::filesystem;

// Covers of real folders: builds run when the test drains the queues, watching is inotify read on demand,
// the debounce runs on virtual time.
class PinnedFolderCoverStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(tree / "Work");
        QObject::connect(&store, &PinnedFolderCoverStore::coverChanged,
                         [this](const std::string& path) { changed.push_back(path); });
    }
    std::string folder(const std::string& name) const { return (tree / name).string(); }
    void touch(const fs::path& file) { std::ofstream(file) << "x"; }
    void writeImage(const fs::path& file) {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
    }
    // Lets folder events, the debounce and the builds run.
    void settle(platform::TimeInterval seconds = 0.31) {
        events.readPending();
        platform.settle();
        platform.scheduler.advance(seconds);
        platform.settle();
    }
    const FolderCover& cover(const std::string& name) {
        const auto* found = store.cover(folder(name));
        EXPECT_NE(found, nullptr) << name;
        static const FolderCover none;
        return found ? *found : none;
    }

    testing::TestPlatform platform;
    testing::TempDir tree;
    platform::InotifyDirectoryEvents events{platform.scheduler};
    platform::HostFileIcons fileIcons;
    platform::HostAppIcons appIcons;
    std::map<std::string, FolderSortOrder> orders;
    std::set<std::string> seeds;
    PinnedFolderCoverStore store{{.directoryEvents = &events,
                                  .scheduler = platform.scheduler,
                                  .queues = platform.queues,
                                  .icons = std::make_shared<FolderIconResolver>(fileIcons),
                                  .log = platform.log,
                                  .appIcons = &appIcons},
                                 [this](const std::string& path) {
                                     const auto found = orders.find(path);
                                     return found == orders.end() ? FolderSortOrder::name : found->second;
                                 },
                                 [this](const std::string& path) { return seeds.contains(path); }};
    std::vector<std::string> changed;
};

TEST_F(PinnedFolderCoverStoreTest, CoversShowTheFirstThreeItemsWithThumbnailsForPictures) {
    writeImage(tree / "Work" / "a photo.png");
    touch(tree / "Work" / "b notes.txt");
    fs::create_directory(tree / "Work" / "c folder");
    touch(tree / "Work" / "d left out.txt");
    fs::create_directory(tree / "Empty");
    store.sync({folder("Work"), folder("Empty"), folder("Gone")});
    settle();

    const auto& work = cover("Work");
    ASSERT_EQ(work.layers.size(), 3u);
    EXPECT_TRUE(work.layers[0].isThumbnail);
    EXPECT_EQ(work.layers[0].image.size(), QSize(128, 64)); // 64 points at scale 2, the picture's shape kept
    EXPECT_FALSE(work.layers[1].isThumbnail);
    EXPECT_FALSE(work.layers[2].isThumbnail);
    EXPECT_FALSE(work.isMissing);
    EXPECT_EQ(store.cachedEntries(folder("Work"), FolderSortOrder::name)->size(), 4u);

    EXPECT_EQ(cover("Empty"), FolderCover{});
    EXPECT_TRUE(cover("Gone").isMissing);
    EXPECT_TRUE(cover("Gone").layers.empty());
}

TEST_F(PinnedFolderCoverStoreTest, AWatchedFolderIsRebuiltOnChangeAndReportedMissingWhenDeleted) {
    store.sync({folder("Work")});
    settle();
    EXPECT_TRUE(cover("Work").layers.empty());

    for (int i = 0; i < 5; ++i)
        touch(tree / "Work" / ("file " + std::to_string(i)));
    changed.clear();
    settle();
    EXPECT_EQ(cover("Work").layers.size(), 3u);
    EXPECT_EQ(changed, std::vector{folder("Work")}); // one rebuild for the whole burst

    fs::remove_all(tree / "Work");
    settle();
    EXPECT_TRUE(cover("Work").isMissing);
    EXPECT_EQ(platform.log.count("is missing"), 1u);
}

TEST_F(PinnedFolderCoverStoreTest, OnlyTheNewestBuildIsAppliedAndASortChangeReplacesTheListing) {
    touch(tree / "Work" / "a.txt");
    fs::create_directory(tree / "Work" / "z folder");
    store.sync({folder("Work")});
    orders[folder("Work")] = FolderSortOrder::kind;
    store.sync({folder("Work")}); // both builds are queued; the first finishes first but is stale
    settle();

    EXPECT_FALSE(store.cachedEntries(folder("Work"), FolderSortOrder::name));
    const auto byKind = store.cachedEntries(folder("Work"), FolderSortOrder::kind);
    ASSERT_TRUE(byKind);
    EXPECT_EQ(byKind->front().name, "z folder");
}

TEST_F(PinnedFolderCoverStoreTest, SeedsAreNotReadAndUnpinnedFoldersAreForgotten) {
    touch(tree / "Work" / "a.txt");
    seeds.insert(folder("Work"));
    store.sync({folder("Work")});
    settle();
    EXPECT_TRUE(cover("Work").layers.empty());
    EXPECT_FALSE(store.cachedEntries(folder("Work"), FolderSortOrder::name));

    seeds.clear();
    store.sync({folder("Work")});
    store.sync({}); // unpinned while its build is still queued
    settle();
    EXPECT_EQ(store.cover(folder("Work")), nullptr);
    EXPECT_FALSE(store.cachedEntries(folder("Work"), FolderSortOrder::name));

    touch(tree / "Work" / "b.txt"); // no longer watched
    changed.clear();
    settle();
    EXPECT_TRUE(changed.empty());
}

TEST_F(PinnedFolderCoverStoreTest, TheFolderIconIsHeldWhileItLooksTheSame) {
    const auto first = store.folderIcon(folder("Work"), false);
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(store.folderIcon(folder("Work"), false).cacheKey(), first.cacheKey());
    EXPECT_NE(store.folderIcon(folder("Work"), true).cacheKey(), first.cacheKey());
}

TEST_F(PinnedFolderCoverStoreTest, AnUpdatedApplicationInACoverRebuildsItsFolderOnTheNextCheck) {
    const auto plist = tree / "Work" / "Tool.app" / "Contents" / "Info.plist";
    fs::create_directories(plist.parent_path());
    touch(plist);
    fs::create_directory(tree / "Plain");
    touch(tree / "Plain" / "notes.txt");
    store.sync({folder("Work"), folder("Plain")});
    settle();
    changed.clear();

    // Nothing changed: no folder is rebuilt.
    store.checkIconFreshness();
    settle();
    EXPECT_TRUE(changed.empty());

    // The application is updated: only the folder showing it gets a new cover.
    fs::last_write_time(plist, fs::last_write_time(plist) + std::chrono::seconds(10));
    store.checkIconFreshness();
    settle();
    EXPECT_EQ(changed, std::vector{folder("Work")});
    EXPECT_EQ(platform.log.count(folder("Work")), 1u);
    changed.clear();
    store.checkIconFreshness();
    settle();
    EXPECT_TRUE(changed.empty());
}

TEST_F(PinnedFolderCoverStoreTest, AStoreDestroyedWithABuildQueuedIsLeftAlone) {
    auto other = std::make_unique<PinnedFolderCoverStore>(
        PinnedFolderCoverStore::Services{.directoryEvents = &events,
                                         .scheduler = platform.scheduler,
                                         .queues = platform.queues,
                                         .icons = std::make_shared<FolderIconResolver>(fileIcons),
                                         .log = platform.log},
        [](const std::string&) { return FolderSortOrder::name; }, [](const std::string&) { return false; });
    other->sync({folder("Work")});
    other.reset();
    settle(); // the build runs and its result is dropped
    SUCCEED();
}

} // namespace
} // namespace wrenfold
