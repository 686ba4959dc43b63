#include "folders/FileMover.h"
#include "folders/FolderDropPlan.h"
#include "folders/FolderDropper.h"

#include "platform/host/HostFileMovingFileSystem.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace wrenfold {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

// The real file system, with the volume answers a test needs: a forced case-insensitive volume, every
// item on its own volume, a copy that fails, a destination check that misses an item that appears, renames
// of dropped items refused as crossing file systems, or a shorter name limit.
class ScriptedFileSystem : public platform::HostFileMovingFileSystem {
public:
    bool caseSensitive = true;
    bool crossVolume = false;
    bool failCopies = false;
    bool renamesCrossDevices = false;
    std::size_t nameLimit = 0;
    int blindExistsChecks = 0;

    bool fileExists(const fs::path& path) const override {
        if (blindExistsChecks > 0) {
            --const_cast<ScriptedFileSystem*>(this)->blindExistsChecks;
            return false;
        }
        return HostFileMovingFileSystem::fileExists(path);
    }
    std::expected<std::optional<std::string>, std::error_code>
    volumeIdentity(const fs::path& path) const override {
        if (crossVolume)
            return path.string();
        return HostFileMovingFileSystem::volumeIdentity(path);
    }
    std::expected<void, std::error_code> copyItem(const fs::path& from, const fs::path& to) override {
        if (!failCopies)
            return HostFileMovingFileSystem::copyItem(from, to);
        // Fail half way: something was written before the error.
        std::ofstream(to) << "partial";
        return std::unexpected(std::make_error_code(std::errc::no_space_on_device));
    }
    bool volumeIsCaseSensitive(const fs::path& path) const override {
        return caseSensitive && HostFileMovingFileSystem::volumeIsCaseSensitive(path);
    }
    std::expected<void, std::error_code> moveItem(const fs::path& from, const fs::path& to) override {
        if (renamesCrossDevices && !from.filename().string().starts_with(".corvelle-drop-"))
            return std::unexpected(std::make_error_code(std::errc::cross_device_link));
        return HostFileMovingFileSystem::moveItem(from, to);
    }
    std::size_t maximumNameLength(const fs::path& folder) const override {
        return nameLimit > 0 ? nameLimit : HostFileMovingFileSystem::maximumNameLength(folder);
    }
};

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string read(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> stagingLeftIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".corvelle-drop-"))
            names.push_back(entry.path().filename().string());
    return names;
}

struct FolderDropTest : ::testing::Test {
    testing::TempDir tmp;
    fs::path pinned = tmp / "home/Pinned";
    fs::path elsewhere = tmp / "home/Elsewhere";
    ScriptedFileSystem fileSystem;

    void SetUp() override {
        write(pinned / "inside.txt", "inside");
        write(pinned / "Sub/deep.txt", "deep");
        write(elsewhere / "a.txt", "a");
        write(elsewhere / "Folder/b.txt", "b");
        write(elsewhere / "Linked/c.txt", "c");
        fs::create_directory_symlink(elsewhere / "Linked", elsewhere / "link");
    }
    Paths plan(const Paths& dropped) { return FolderDropPlan::evaluate(dropped, pinned, fileSystem); }
};

TEST_F(FolderDropTest, PlanSkipsWhatNeedNotMove) {
    const struct {
        const char* what;
        Paths dropped;
        Paths expected;
    } cases[] = {
        {"the folder on its own chip", {pinned}, {}},
        {"the folder spelled with a trailing slash and a dot", {pinned.string() + "/./"}, {}},
        {"an item already directly in it", {pinned / "inside.txt"}, {}},
        {"an item of a sub-folder moves up", {pinned / "Sub/deep.txt"}, {pinned / "Sub/deep.txt"}},
        {"a parent of the folder", {tmp / "home"}, {}},
        {"a folder with an item inside it",
         {elsewhere / "Folder/b.txt", elsewhere / "Folder"},
         {elsewhere / "Folder"}},
        {"the same item twice", {elsewhere / "a.txt", elsewhere / "a.txt"}, {elsewhere / "a.txt"}},
        // A link to a folder never absorbs the items of the folder it points at.
        {"a folder link with items of the linked folder",
         {elsewhere / "link", elsewhere / "Linked/c.txt"},
         {elsewhere / "link", elsewhere / "Linked/c.txt"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plan(c.dropped), c.expected) << c.what;
}

TEST_F(FolderDropTest, PlanComparesNamesWithoutCaseOnlyWhereTheVolumeDoes) {
    // Two folders that differ only in case: one on a case-sensitive volume, the same on an insensitive one.
    write(tmp / "home/pinned/x.txt", "x");
    const Paths dropped{tmp / "home/pinned/x.txt"};
    EXPECT_EQ(plan(dropped), dropped);
    fileSystem.caseSensitive = false;
    EXPECT_EQ(plan(dropped), Paths{});
}

TEST_F(FolderDropTest, SameVolumeMovesAndConflictsStayUntouched) {
    write(elsewhere / "inside.txt", "other");
    const FileMover mover(fileSystem);
    const auto result =
        mover.move({elsewhere / "a.txt", elsewhere / "inside.txt", elsewhere / "missing"}, pinned);
    EXPECT_EQ(result.moved, Paths{elsewhere / "a.txt"});
    EXPECT_EQ(result.conflicts, Paths{elsewhere / "inside.txt"});
    EXPECT_EQ(result.failed, Paths{elsewhere / "missing"});
    EXPECT_FALSE(result.placedAll());
    EXPECT_EQ(read(pinned / "a.txt"), "a");
    EXPECT_FALSE(fs::exists(elsewhere / "a.txt"));
    // Nothing was overwritten and nothing got another name.
    EXPECT_EQ(read(pinned / "inside.txt"), "inside");
    EXPECT_EQ(read(elsewhere / "inside.txt"), "other");
}

TEST_F(FolderDropTest, AMoveNeverReplacesAnItemThatAppearedAfterTheCheck) {
    write(pinned / "a.txt", "already there");
    fileSystem.blindExistsChecks = 1;
    const auto result = FileMover(fileSystem).move({elsewhere / "a.txt"}, pinned);
    EXPECT_EQ(result.conflicts, Paths{elsewhere / "a.txt"});
    EXPECT_EQ(read(pinned / "a.txt"), "already there");
    EXPECT_EQ(read(elsewhere / "a.txt"), "a");
}

TEST_F(FolderDropTest, CrossVolumeCopiesThroughAStagingNameAndKeepsLinks) {
    fileSystem.crossVolume = true;
    std::vector<std::string> stagingNames;
    const FileMover mover(fileSystem, [&](const std::string& name) {
        stagingNames.push_back(FileMover::defaultTemporaryName(name));
        return stagingNames.back();
    });
    const auto result = mover.move({elsewhere / "a.txt", elsewhere / "Folder", elsewhere / "link"}, pinned);
    EXPECT_EQ(result.moved, (Paths{elsewhere / "a.txt", elsewhere / "Folder", elsewhere / "link"}));
    ASSERT_EQ(stagingNames.size(), 3u);
    EXPECT_TRUE(stagingNames[0].starts_with(".corvelle-drop-")) << stagingNames[0];
    EXPECT_TRUE(stagingNames[0].ends_with("-a.txt")) << stagingNames[0];
    EXPECT_NE(stagingNames[0], FileMover::defaultTemporaryName("a.txt"));
    // The sources stay, the copies carry their real names, the link is still a link.
    EXPECT_EQ(read(elsewhere / "a.txt"), "a");
    EXPECT_EQ(read(pinned / "a.txt"), "a");
    EXPECT_EQ(read(pinned / "Folder/b.txt"), "b");
    EXPECT_TRUE(fs::is_symlink(pinned / "link"));
    EXPECT_EQ(fs::read_symlink(pinned / "link"), elsewhere / "Linked");
    EXPECT_EQ(stagingLeftIn(pinned), std::vector<std::string>{});
}

TEST_F(FolderDropTest, AFailedCrossVolumeCopyLeavesNoStagingItem) {
    fileSystem.crossVolume = true;
    fileSystem.failCopies = true;
    const auto result = FileMover(fileSystem).move({elsewhere / "a.txt"}, pinned);
    EXPECT_EQ(result.failed, Paths{elsewhere / "a.txt"});
    EXPECT_EQ(stagingLeftIn(pinned), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(pinned / "a.txt"));
    EXPECT_EQ(read(elsewhere / "a.txt"), "a");
}

TEST_F(FolderDropTest, AMoveRefusedAsCrossingFileSystemsCopiesAndThenRemovesTheSource) {
    fileSystem.renamesCrossDevices = true;
    const auto result =
        FileMover(fileSystem).move({elsewhere / "a.txt", elsewhere / "Folder", elsewhere / "link"}, pinned);
    EXPECT_EQ(result.moved, (Paths{elsewhere / "a.txt", elsewhere / "Folder", elsewhere / "link"}));
    EXPECT_EQ(read(pinned / "a.txt"), "a");
    EXPECT_EQ(read(pinned / "Folder/b.txt"), "b");
    EXPECT_EQ(fs::read_symlink(pinned / "link"), elsewhere / "Linked");
    EXPECT_FALSE(fs::exists(elsewhere / "a.txt"));
    EXPECT_FALSE(fs::exists(elsewhere / "Folder"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere / "link")));
    EXPECT_EQ(read(elsewhere / "Linked/c.txt"), "c");
    EXPECT_EQ(stagingLeftIn(pinned), std::vector<std::string>{});

    // A copy that fails keeps the source, and an existing name is still never replaced.
    write(elsewhere / "b.txt", "b");
    write(elsewhere / "inside.txt", "other");
    fileSystem.failCopies = true;
    const auto refused = FileMover(fileSystem).move({elsewhere / "b.txt", elsewhere / "inside.txt"}, pinned);
    EXPECT_EQ(refused.failed, Paths{elsewhere / "b.txt"});
    EXPECT_EQ(refused.conflicts, Paths{elsewhere / "inside.txt"});
    EXPECT_EQ(read(elsewhere / "b.txt"), "b");
    EXPECT_EQ(read(pinned / "inside.txt"), "inside");
    EXPECT_EQ(stagingLeftIn(pinned), std::vector<std::string>{});
}

TEST_F(FolderDropTest, LongNamesKeepTheirNameWhenItFitsAndAreShortenedWhenNot) {
    fileSystem.crossVolume = true; // the staging name is longer than the item's own
    const std::string longest = std::string(251, 'n') + ".txt";
    write(elsewhere / longest, "longest");
    EXPECT_EQ(FileMover(fileSystem).move({elsewhere / longest}, pinned).moved, Paths{elsewhere / longest});
    EXPECT_EQ(read(pinned / longest), "longest");

    // A folder that takes 20 bytes: "é" is two bytes, never cut in half, the extension stays, and a second
    // item that shortens to the same name gets another free one.
    fileSystem.nameLimit = 20;
    const std::string accented = "r\u00e9sum\u00e9 r\u00e9sum\u00e9 final.pdf";
    write(elsewhere / accented, "one");
    write(elsewhere / "Sub" / accented, "two");
    const auto result =
        FileMover(fileSystem).move({elsewhere / accented, elsewhere / "Sub" / accented}, pinned);
    EXPECT_EQ(result.moved.size(), 2u);
    EXPECT_EQ(read(pinned / "r\u00e9sum\u00e9 r\u00e9sum.pdf"), "one");
    EXPECT_EQ(read(pinned / "r\u00e9sum\u00e9 r\u00e9su 2.pdf"), "two");
    EXPECT_EQ(stagingLeftIn(pinned), std::vector<std::string>{});
}

// The shared-memory file system is another volume than the temporary folder on most machines.
bool hasSecondFileSystem(const fs::path& here) {
    struct stat shm {};
    struct stat info {};
    return ::stat("/dev/shm", &shm) == 0 && ::stat(here.c_str(), &info) == 0 && shm.st_dev != info.st_dev &&
           ::access("/dev/shm", W_OK) == 0;
}

TEST_F(FolderDropTest, APinnedFolderLinkedToAnotherFileSystemTakesMovedItems) {
    if (!hasSecondFileSystem(tmp.path()))
        GTEST_SKIP() << "no second writable file system";
    const fs::path target = fs::path("/dev/shm") / ("wrenfold-drop-" + FileMover::defaultTemporaryName("t"));
    fs::create_directory(target);
    fs::create_directory_symlink(target, tmp / "home/LinkedPinned");
    platform::HostFileMovingFileSystem host;
    const auto result =
        FileMover(host).move({elsewhere / "a.txt", elsewhere / "Folder"}, tmp / "home/LinkedPinned");
    EXPECT_EQ(result.moved, (Paths{elsewhere / "a.txt", elsewhere / "Folder"}));
    EXPECT_EQ(read(target / "a.txt"), "a");
    EXPECT_EQ(read(target / "Folder/b.txt"), "b");
    EXPECT_FALSE(fs::exists(elsewhere / "a.txt"));
    EXPECT_FALSE(fs::exists(elsewhere / "Folder"));
    EXPECT_EQ(stagingLeftIn(target), std::vector<std::string>{});
    fs::remove_all(target);
}

TEST_F(FolderDropTest, CopiesAcrossRealFileSystemsWhenTheMachineHasTwo) {
    if (!hasSecondFileSystem(tmp.path()))
        GTEST_SKIP() << "no second writable file system";
    const fs::path source = fs::path("/dev/shm") / ("wrenfold-drop-" + FileMover::defaultTemporaryName("x"));
    write(source / "item.txt", "item");
    platform::HostFileMovingFileSystem host;
    const auto result = FileMover(host).move({source / "item.txt"}, pinned);
    EXPECT_EQ(result.moved, Paths{source / "item.txt"});
    EXPECT_EQ(read(pinned / "item.txt"), "item");
    EXPECT_TRUE(fs::exists(source / "item.txt"));
    EXPECT_EQ(stagingLeftIn(pinned), std::vector<std::string>{});
    fs::remove_all(source);
}

} // namespace
} // namespace wrenfold

namespace wrenfold {
namespace {

TEST_F(FolderDropTest, DropsRunOnTheirQueueAndBeepOnceWhenAnythingWasNotPlaced) {
    testing::TestPlatform platform;
    int beeps = 0;
    FolderDropper dropper(platform.queues, platform.scheduler,
                          std::make_shared<platform::HostFileMovingFileSystem>(), [&] { ++beeps; });
    write(elsewhere / "inside.txt", "other");
    dropper.drop({elsewhere / "a.txt", elsewhere / "inside.txt"}, pinned);
    // Nothing happens on the main thread: the work waits for its queue.
    EXPECT_TRUE(fs::exists(elsewhere / "a.txt"));
    platform.settle();
    EXPECT_EQ(read(pinned / "a.txt"), "a");
    EXPECT_EQ(beeps, 1);
    // A drop of what is already there plans nothing: no file operation, no beep.
    dropper.drop({pinned / "a.txt"}, pinned);
    platform.settle();
    EXPECT_EQ(beeps, 1);
}

} // namespace
} // namespace wrenfold
