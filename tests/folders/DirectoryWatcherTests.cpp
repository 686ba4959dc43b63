#include "folders/DirectoryWatcher.h"

#include "platform/host/InotifyDirectoryEvents.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <fstream>

namespace wrenfold {
namespace {

namespace fs = std::filesystem;

// A real folder watched through inotify; the debounce runs on virtual time. `pump()` reads what the kernel
// queued, as the event loop would, and runs the posted events.
class DirectoryWatcherTest : public ::testing::Test {
protected:
    std::unique_ptr<DirectoryWatcher> watch(const fs::path& folder) {
        return DirectoryWatcher::make(events, platform.scheduler, folder, DirectoryWatcher::kDebounce,
                                      [this] { ++changes; });
    }
    void pump() {
        events.readPending();
        platform.scheduler.runDue();
    }
    void advance(platform::TimeInterval seconds) {
        pump();
        platform.scheduler.advance(seconds);
    }
    void touch(const fs::path& file) { std::ofstream(file) << "x"; }

    testing::TestPlatform platform;
    platform::InotifyDirectoryEvents events{platform.scheduler};
    testing::TempDir tree;
    int changes = 0;
};

TEST_F(DirectoryWatcherTest, ABurstOfFiftyChangesGivesOneNoticeAfterTheLast) {
    const auto watcher = watch(tree.path());
    ASSERT_TRUE(watcher);
    for (int i = 0; i < 50; ++i) {
        touch(tree / ("file " + std::to_string(i)));
        advance(0.1); // each arrives well inside the quiet time of the one before
    }
    EXPECT_EQ(changes, 0);
    advance(0.19);
    EXPECT_EQ(changes, 0);
    advance(0.02);
    EXPECT_EQ(changes, 1);
    advance(5);
    EXPECT_EQ(changes, 1);
}

TEST_F(DirectoryWatcherTest, EntriesOfTheFolderCountButFileContentsAndSubFoldersDoNot) {
    fs::create_directory(tree / "sub");
    touch(tree / "existing");
    const auto watcher = watch(tree.path());

    std::ofstream(tree / "existing", std::ios::app) << "more";
    touch(tree / "sub" / "inner");
    advance(1);
    EXPECT_EQ(changes, 0);

    const std::function<void()> entryChanges[] = {
        [&] { touch(tree / "new"); },
        [&] { fs::rename(tree / "new", tree / "renamed"); },
        [&] { fs::remove(tree / "renamed"); },
        [&] { fs::rename(tree / "sub" / "inner", tree / "moved in"); },
    };
    int expected = 0;
    for (const auto& change : entryChanges) {
        change();
        advance(0.31);
        EXPECT_EQ(changes, ++expected);
    }
}

TEST_F(DirectoryWatcherTest, AFolderThatCannotBeWatchedGivesNoWatcher) {
    touch(tree / "plain file");
    EXPECT_FALSE(watch(tree / "missing"));
    EXPECT_FALSE(watch(tree / "plain file"));
}

TEST_F(DirectoryWatcherTest, CancelAndDestructionSilenceAPendingNotice) {
    auto cancelled = watch(tree.path());
    touch(tree / "a");
    advance(0.1);
    cancelled->cancel();
    cancelled->cancel();
    touch(tree / "b");
    advance(1);
    EXPECT_EQ(changes, 0);

    auto dropped = watch(tree.path());
    touch(tree / "c");
    events.readPending(); // the raw event is posted, not yet run
    dropped.reset();
    platform.scheduler.advance(1);
    EXPECT_EQ(changes, 0);
}

TEST_F(DirectoryWatcherTest, ADeletedFolderIsReportedOnceAndTwoWatchersOfOneFolderAreIndependent) {
    fs::create_directory(tree / "gone");
    int other = 0;
    const auto first = watch(tree / "gone");
    auto second = DirectoryWatcher::make(events, platform.scheduler, tree / "gone", 0.3, [&] { ++other; });
    second.reset(); // leaving does not end the first one's watch

    fs::remove(tree / "gone");
    advance(0.31);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(other, 0);

    fs::create_directory(tree / "gone"); // a new folder at the old path is not watched
    touch(tree / "gone" / "x");
    advance(1);
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace wrenfold
