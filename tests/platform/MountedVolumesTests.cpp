#include "platform/MountedVolumes.h"
#include "platform/ProcessRunner.h"
#include "platform/Scheduler.h"
#include "platform/host/MountTableVolumes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <sys/stat.h>

namespace wrenfold {
namespace {

using platform::MountedVolume;

// One mountinfo line for a mount at `point` (already escaped as the kernel writes it).
std::string mountLine(int id, const std::string& point, const std::string& type, const std::string& source) {
    return std::to_string(id) + " 1 8:1 / " + point + " rw,nosuid shared:1 - " + type + " " + source +
           " rw\n";
}

TEST(MountInfoTest, namesAreUnescapedAndHostileLinesAreSkipped) {
    const std::string text = mountLine(20, "/", "ext4", "/dev/sda1") +
                             mountLine(21, "/media/me/My\\040Stick", "vfat", "/dev/sdb1") +
                             // No optional fields at all, a tab and a backslash in the name.
                             "22 1 8:2 / /media/a\\011b\\134c rw - exfat /dev/sdc1 rw\n" +
                             // Hostile or damaged lines:
                             "23 1 8:3 / /media/short rw\n" +                      // no separator
                             "24 1 8:3 / /media/x rw - ext4\n" +                   // no source
                             "25 1 8:3 / /media/bad\\04 rw - ext4 /dev/x rw\n" +   // cut escape
                             "26 1 8:3 / /media/bad\\089 rw - ext4 /dev/x rw\n" +  // not octal
                             "27 1 8:3 / /media/nul\\000x rw - ext4 /dev/x rw\n" + // a NUL byte
                             "28 1 8:3 / media/relative rw - ext4 /dev/x rw\n" +   // not absolute
                             "29 1 8:3 / /media/../etc rw - ext4 /dev/x rw\n" +    // not normal
                             "30 1 8:3 / /media//x rw - ext4 /dev/x rw\n" + "- - -\n" + "\n" +
                             std::string(5000, 'x') + "\n" + mountLine(31, "/mnt/last", "ext4", "/dev/sdd1");
    const auto mounts = platform::parseMountInfo(text);
    ASSERT_EQ(mounts.size(), 4u);
    EXPECT_EQ(mounts[0], (MountedVolume{"/", "ext4", "/dev/sda1"}));
    EXPECT_EQ(mounts[1], (MountedVolume{"/media/me/My Stick", "vfat", "/dev/sdb1"}));
    EXPECT_EQ(mounts[2].mountPoint, "/media/a\tb\\c");
    EXPECT_EQ(mounts[3].mountPoint, "/mnt/last");
}

TEST(MountInfoTest, onlyLocalVisibleVolumesBelowTheRootsAreShown) {
    const std::vector<MountedVolume> mounts{
        {"/", "ext4", "/dev/sda1"},
        {"/media", "ext4", "/dev/sda2"}, // the root itself
        {"/media/me/Stick", "vfat", "/dev/sdb1"},
        {"/run/user/1000", "tmpfs", "tmpfs"},          // not below a root
        {"/media/me/Ram", "tmpfs", "tmpfs"},           // a pseudo file system
        {"/media/me/Share", "cifs", "//server/share"}, // a network share
        {"/mnt/.hidden", "ext4", "/dev/sdc1"},
        {"/mnt/Disk", "ext4", "/dev/sdd1"},
        {"/mediaX/Disk", "ext4", "/dev/sde1"}, // a sibling of a root, not below it
        {"/mnt/Disk", "tmpfs", "tmpfs"},       // hides the disk below it
        {"/mnt/Other", "xfs", "/dev/sdf1"},
    };
    const auto shown = platform::userVisibleVolumes(mounts, {"/media", "/mnt"});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].mountPoint, "/media/me/Stick");
    EXPECT_EQ(shown[1].mountPoint, "/mnt/Other");
}

TEST(MountedVolumesTrashTest, aSharedTrashCountsOnlyAsARealStickyFolder) {
    const testing::TempDir scratch;
    const auto volume = [&](const std::string& name) {
        const auto top = scratch.path() / name;
        std::filesystem::create_directories(top);
        return top;
    };
    const std::string uid = "1000";
    const auto sticky = volume("sticky");
    std::filesystem::create_directories(sticky / ".Trash" / uid);
    ::chmod((sticky / ".Trash").c_str(), 01777);
    std::filesystem::create_directories(sticky / ".Trash-1000");
    const auto plain = volume("plain");
    std::filesystem::create_directories(plain / ".Trash" / uid);
    const auto linked = volume("linked");
    std::filesystem::create_directories(sticky / "elsewhere" / uid);
    ::chmod((sticky / "elsewhere").c_str(), 01777);
    std::filesystem::create_directory_symlink(sticky / "elsewhere", linked / ".Trash");

    EXPECT_EQ(platform::volumeTrashFolders(sticky, uid),
              (std::vector<std::filesystem::path>{sticky / ".Trash" / uid, sticky / ".Trash-1000"}));
    EXPECT_TRUE(platform::volumeTrashFolders(plain, uid).empty());
    EXPECT_TRUE(platform::volumeTrashFolders(linked, uid).empty());

    // New items never go through the unusable ".Trash": the volume gets its own private one.
    for (const auto& top : {plain, linked}) {
        const auto made = platform::volumeTrashFolderForNewItems(top, uid);
        ASSERT_TRUE(made);
        EXPECT_EQ(*made, top / ".Trash-1000");
        EXPECT_TRUE(std::filesystem::is_directory(*made / "files"));
        EXPECT_EQ(std::filesystem::status(*made).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
    }
    EXPECT_EQ(platform::volumeTrashFolderForNewItems(sticky, uid), sticky / ".Trash" / uid);
}

// Main-thread work handed over by another thread, waited for without a fixed sleep.
class WaitingScheduler final : public platform::Scheduler {
public:
    using Scheduler::post;
    void post(std::function<void()> work) override {
        const std::lock_guard lock(mutex_);
        posted_.push_back(std::move(work));
        arrived_.notify_all();
    }
    platform::TimerHandle after(platform::TimeInterval, std::function<void()>) override { return {}; }
    platform::TimerHandle every(platform::TimeInterval, std::function<void()>) override { return {}; }

    // Runs posted work until `done` holds; false after a 10 s deadline.
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            std::unique_lock lock(mutex_);
            if (!arrived_.wait_until(lock, deadline, [&] { return !posted_.empty(); }))
                return false;
            auto work = std::move(posted_.front());
            posted_.pop_front();
            lock.unlock();
            work();
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> posted_;
};

struct RecordingRunner final : platform::ProcessRunner {
    std::vector<std::vector<std::string>> runs;
    std::map<std::string, platform::ProcessRunError::Kind> failing;

    std::expected<void, platform::ProcessRunError> run(const std::string& executable,
                                                       const std::vector<std::string>& arguments,
                                                       platform::TimeInterval) override {
        runs.push_back({executable});
        runs.back().insert(runs.back().end(), arguments.begin(), arguments.end());
        if (const auto it = failing.find(executable); it != failing.end())
            return std::unexpected(platform::ProcessRunError{it->second, executable, 1});
        return {};
    }
};

struct MountTableVolumesTest : ::testing::Test {
    testing::TempDir scratch;
    std::filesystem::path table = scratch.path() / "mountinfo";
    WaitingScheduler scheduler;
    RecordingRunner runner;

    void writeTable(const std::string& text) {
        const auto next = scratch.path() / "mountinfo.new";
        std::ofstream(next) << text;
        std::filesystem::rename(next, table);
    }
};

TEST_F(MountTableVolumesTest, aChangedTableIsReadAgainAndToldOnTheMainThreadOnlyWhenTheVolumesChanged) {
    writeTable(mountLine(1, "/", "ext4", "/dev/sda1") + mountLine(2, "/media/me/Stick", "vfat", "/dev/sdb1"));
    platform::MountTableVolumes volumes(scheduler, runner, {.mountTable = table, .visibleRoots = {"/media"}});
    EXPECT_EQ(volumes.volumes(), (std::vector<MountedVolume>{{"/media/me/Stick", "vfat", "/dev/sdb1"}}));
    int told = 0;
    const auto observation = volumes.observe([&] { ++told; });

    // A new mount the user does not see changes nothing; the next one that they see is told once.
    writeTable(mountLine(1, "/", "ext4", "/dev/sda1") + mountLine(2, "/media/me/Stick", "vfat", "/dev/sdb1") +
               mountLine(3, "/run/user/1000", "tmpfs", "tmpfs"));
    volumes.signalChange();
    writeTable(mountLine(1, "/", "ext4", "/dev/sda1") + mountLine(4, "/media/me/Disk", "ext4", "/dev/sdc1"));
    volumes.signalChange();
    ASSERT_TRUE(scheduler.runUntil([&] { return told == 1; }));
    EXPECT_EQ(volumes.volumes(), (std::vector<MountedVolume>{{"/media/me/Disk", "ext4", "/dev/sdc1"}}));
}

TEST_F(MountTableVolumesTest, ejectTriesTheDesktopsToolsInTurnAndFailsWhenNoneDidIt) {
    writeTable(mountLine(2, "/media/me/My\\040Stick", "vfat", "/dev/sdb1") +
               mountLine(3, "/mnt/Image", "ext4", "/tmp/disk.img"));
    platform::MountTableVolumes volumes(scheduler, runner,
                                        {.mountTable = table, .visibleRoots = {"/media", "/mnt"}});
    using Kind = platform::ProcessRunError::Kind;

    EXPECT_TRUE(volumes.eject("/media/me/My Stick"));
    EXPECT_EQ(runner.runs,
              (std::vector<std::vector<std::string>>{{"gio", "mount", "--eject", "/media/me/My Stick"}}));

    runner.runs.clear();
    runner.failing = {{"gio", Kind::launchFailed}, {"udisksctl", Kind::exitStatus}};
    EXPECT_TRUE(volumes.eject("/media/me/My Stick"));
    EXPECT_EQ(runner.runs, (std::vector<std::vector<std::string>>{
                               {"gio", "mount", "--eject", "/media/me/My Stick"},
                               {"udisksctl", "unmount", "--no-user-interaction", "-b", "/dev/sdb1"},
                               {"umount", "/media/me/My Stick"}}));

    // A loop image has no block device of its own for udisks; every tool refusing (in use) is a failure.
    runner.runs.clear();
    runner.failing = {{"gio", Kind::exitStatus}, {"umount", Kind::exitStatus}};
    EXPECT_EQ(volumes.eject("/mnt/Image"),
              std::unexpected(std::make_error_code(std::errc::device_or_resource_busy)));
    EXPECT_EQ(runner.runs.size(), 2u);
    runner.failing = {{"gio", Kind::launchFailed}, {"umount", Kind::launchFailed}};
    EXPECT_EQ(volumes.eject("/mnt/Image"),
              std::unexpected(std::make_error_code(std::errc::operation_not_supported)));
}

} // namespace
} // namespace wrenfold
