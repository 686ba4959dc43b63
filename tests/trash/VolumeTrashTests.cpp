#include "platform/DispatchQueue.h"
#include "platform/host/FreedesktopFinderScripting.h"
#include "platform/host/InotifyDirectoryEvents.h"
#include "platform/sim/SimMountedVolumes.h"
#include "support/SimDesktopTest.h"
#include "support/TempDir.h"
#include "trash/TrashDirectoryWatcher.h"
#include "trash/TrashStateStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace wrenfold {
namespace {

// The live Trash store over a temporary home and simulated mounted volumes whose folders are real.
struct VolumeTrashTest : testing::SimDesktopTest {
    testing::TempDir scratch;
    std::filesystem::path stick = scratch.path() / "Stick";
    std::string uid = std::to_string(::getuid());
    platform::SimMountedVolumes volumes{platform.scheduler};
    std::shared_ptr<platform::FreedesktopFinderScripting> finder =
        std::make_shared<platform::FreedesktopFinderScripting>(platform.paths.homeTrash(), &volumes);
    std::shared_ptr<platform::DispatchQueue> workQueue = platform.queues.make(
        "work", platform::QueueKind::concurrent, platform::QualityOfService::userInitiated);
    std::vector<TrashNotice> notices;

    void SetUp() override { std::filesystem::create_directories(stick); }

    std::filesystem::path file(const std::filesystem::path& path) {
        std::ofstream(path) << "x";
        return path;
    }
};

TEST_F(VolumeTrashTest, theTrashIsTheHomesAndEveryMountedVolumesTogether) {
    ASSERT_TRUE(finder->trashItem(file(platform.home.path() / "home.txt")));
    // Not mounted yet: a file of the folder is the home's, like any other.
    ASSERT_TRUE(finder->trashItem(file(stick / "before.txt")));
    EXPECT_TRUE(std::filesystem::exists(finder->filesFolder() / "before.txt"));

    volumes.mount({stick, "vfat", "/dev/sdb1"});
    ASSERT_TRUE(finder->trashItem(file(stick / "photo.jpg")));
    EXPECT_TRUE(std::filesystem::exists(stick / (".Trash-" + uid) / "files/photo.jpg"));
    EXPECT_EQ(finder->volumeTrashFolders(), std::vector{stick / (".Trash-" + uid)});
    EXPECT_EQ(finder->countTrashItems(), 3);
    const auto urls = finder->trashItemURLs();
    ASSERT_TRUE(urls);
    EXPECT_EQ(std::ranges::count_if(*urls,
                                    [](const std::string& url) { return url.ends_with("/files/photo.jpg"); }),
              1);

    EXPECT_EQ(finder->emptyTrash(false), 0);
    EXPECT_EQ(finder->countTrashItems(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(stick / (".Trash-" + uid) / "info"));

    // Unmounted, its Trash is no longer counted.
    ASSERT_TRUE(finder->trashItem(file(stick / "later.txt")));
    volumes.unmount(stick);
    EXPECT_EQ(finder->countTrashItems(), 0);
}

TEST_F(VolumeTrashTest, aDroppedVolumeIsEjectedAndOneInUseIsReportedByName) {
    const auto other = scratch.path() / "Disk";
    volumes.mount({stick, "vfat", "/dev/sdb1"});
    volumes.mount({other, "ext4", "/dev/sdc1"});
    volumes.setInUse(other, true);
    TrashStateStore store(TrashStateStore::liveServices(
        {.scheduler = platform.scheduler,
         .queues = platform.queues,
         .workQueue = *workQueue,
         .workspace = workspace,
         .log = platform.log,
         .trash = finder,
         .directoryEvents = nullptr,
         .volumes = &volumes,
         .confirmEmpty = [](std::function<void(bool)> answer) { answer(false); },
         .beep = [] {},
         .notify = [this](const TrashNotice& notice) { notices.push_back(notice); },
         .openTrashFolder = [] {}}));
    store.setEnabled(true);
    store.start([] {});
    platform.settle();

    // A folder dropped from a file manager names the volume with a trailing "/".
    store.eject({stick.string() + "/", other.string()});
    platform.settle();
    EXPECT_EQ(volumes.ejected(), std::vector{stick});
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, TrashNotice::Kind::ejectFailed);
    EXPECT_EQ(notices[0].names, std::vector<std::string>{"Disk"});
    store.stop();
}

TEST_F(VolumeTrashTest, theWatcherFollowsTheVolumesOnlyWhileStarted) {
    const auto trash = stick / (".Trash-" + uid);
    std::filesystem::create_directories(trash / "files");
    platform::InotifyDirectoryEvents events{platform.scheduler};
    TrashDirectoryWatcher watcher([this] { return finder->volumeTrashFolders(); }, events, *workQueue,
                                  platform.scheduler, &volumes);
    int changes = 0;
    watcher.start([&] { ++changes; });
    platform.settle();
    EXPECT_EQ(watcher.watchCount(), 0u);

    // Mounted: its Trash is watched, and the Trash may have changed.
    volumes.mount({stick, "vfat", "/dev/sdb1"});
    platform.run(1.0);
    EXPECT_EQ(watcher.watchCount(), 1u);
    EXPECT_EQ(changes, 1);

    volumes.unmount(stick);
    platform.run(1.0);
    EXPECT_EQ(watcher.watchCount(), 0u);
    EXPECT_EQ(changes, 2);

    // Stopped: mounts are no longer followed.
    watcher.stop();
    volumes.mount({stick, "vfat", "/dev/sdb1"});
    platform.run(1.0);
    EXPECT_EQ(watcher.watchCount(), 0u);
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace wrenfold
