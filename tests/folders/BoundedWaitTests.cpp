#include "folders/FolderContentsLoader.h"
#include "folders/FolderIconResolver.h"

#include "platform/DispatchQueue.h"
#include "platform/host/HostFileIcons.h"
#include "platform/sim/ManualCompletions.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <fstream>

namespace wrenfold {
namespace {

namespace fs = std::filesystem;

// The main thread's bounded waits: a folder listing of at most 0.15 s and icon preloading of at most 0.1 s.
class BoundedWaitTest : public ::testing::Test {
protected:
    testing::TestPlatform platform;
    platform::ManualCompletions completions{platform.queues, platform.clock};
    std::shared_ptr<platform::DispatchQueue> queue =
        platform.queues.make("com.ostrel.wrenfold.v2.test", platform::QueueKind::concurrent,
                             platform::QualityOfService::userInteractive);
    testing::TempDir tree;
};

TEST_F(BoundedWaitTest, ALoadWithinItsTimeLimitGivesTheSortedListingElseNothing) {
    std::ofstream(tree / "File 10") << "x";
    std::ofstream(tree / "file 2") << "x";
    const auto listed =
        FolderContentsLoader::loadWithTimeout(tree.path(), FolderSortOrder::name, 0.15, *queue, completions);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ(listed->front().name, "file 2");
    EXPECT_FALSE(FolderContentsLoader::loadWithTimeout(tree / "missing", FolderSortOrder::name, 0.15, *queue,
                                                       completions));

    completions.stalled = true;
    const auto before = platform.clock.uptime();
    EXPECT_FALSE(
        FolderContentsLoader::loadWithTimeout(tree.path(), FolderSortOrder::name, 0.15, *queue, completions));
    EXPECT_NEAR(platform.clock.uptime() - before, 0.15, 1e-9);
    EXPECT_EQ(platform.queues.drainAll(), 1u); // the late listing finishes and is dropped
}

TEST_F(BoundedWaitTest, PreloadingFetchesOnlyMissingIconsAndFinishesAfterTheWait) {
    const platform::HostFileIcons icons;
    const auto resolver = std::make_shared<FolderIconResolver>(icons);
    resolver->preloadIcons({}, 0.1, *queue, completions);
    EXPECT_EQ(platform.queues.drainAll(), 0u);

    const std::vector<std::string> paths{(tree / "a").string(), (tree / "b").string()};
    completions.stalled = true;
    resolver->preloadIcons(paths, 0.1, *queue, completions);
    EXPECT_FALSE(resolver->cachedIcon(paths[0]));
    EXPECT_EQ(platform.queues.drainAll(), 1u); // the work outlives the wait and still fills the cache
    EXPECT_TRUE(resolver->cachedIcon(paths[0]) && resolver->cachedIcon(paths[1]));

    resolver->preloadIcons(paths, 0.1, *queue, completions);
    EXPECT_EQ(platform.queues.drainAll(), 0u); // all cached: nothing to do
}

} // namespace
} // namespace wrenfold
