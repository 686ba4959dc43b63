#include "AppDelegateTest.h"

#include "app/AppDelegate.h"
#include "chips/ChipMenuAssembly.h"
#include "chips/ClosureMenuItem.h"
#include "chips/DocumentUsageStore.h"
#include "folders/FolderGridPopupView.h"
#include "folders/PinnedFolderAssembly.h"
#include "folders/PinnedFolderCoverStore.h"
#include "folders/PinnedFolderStore.h"
#include "panels/StripHost.h"
#include "stacks/StackPopupAssembly.h"
#include "stacks/StackPopupCoordinator.h"
#include "strip/StripAssembly.h"
#include "strip/StripChip.h"
#include "strip/VuzeStripView.h"

#include "accessibility/PermissionService.h"
#include "app/PermissionEvent.h"
#include "app/PermissionOnboardingWindow.h"
#include "app/PermissionRecoveryCoordinator.h"
#include "app/PermissionWatchdog.h"
#include "appearance/AppAppearance.h"
#include "feedback/DebugConsoleWindow.h"
#include "feedback/FeedbackAssembly.h"
#include "panels/PanelCoordinator.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Paths.h"
#include "platform/host/HostFileIcons.h"
#include "platform/host/InotifyDirectoryEvents.h"
#include "platform/sim/ManualCompletions.h"
#include "platform/sim/SimAppActivation.h"
#include "platform/sim/SimAppIcons.h"
#include "platform/sim/SimEventTaps.h"
#include "platform/sim/SimFileOpener.h"
#include "platform/sim/SimHotKeys.h"
#include "platform/sim/SimNativeVuze.h"
#include "platform/sim/SimPointer.h"
#include "platform/sim/SimRecentDocuments.h"
#include "platform/sim/SimScreens.h"
#include "platform/sim/SimUpdateFramework.h"
#include "runtime/AppRuntime.h"
#include "settings/SettingsAssembly.h"
#include "statusmenu/PreferenceSliderMenuItemView.h"
#include "statusmenu/StatusMenuAssembly.h"
#include "statusmenu/StatusMenuController.h"
#include "statusmenu/StatusMenuView.h"
#include "statusmenu/WelcomeGuideWindow.h"
#include "stores/AppSettingsStore.h"
#include "stores/BadgeStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/RunningApplicationStore.h"
#include "stores/StripOrderStore.h"
#include "support/DelegateDesktopTest.h"
#include "support/SimDesktopTest.h"
#include "windowlift/WindowLiftAssembly.h"
#include "windowlift/WindowLiftAvoidanceController.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wrenfold {
namespace {

// ---- Pinned folders

TEST_F(AppDelegateTest, APristineInstallPinsDownloadsAndTheStripFollowsThePinnedFolders) {
    const auto downloads = platform.home.path() / "Downloads";
    const auto documents = platform.home.path() / "Documents";
    std::filesystem::create_directory(downloads);
    std::filesystem::create_directory(documents);
    std::ofstream(downloads / "unseen.txt") << "x";
    std::ofstream(documents / "notes.txt") << "x";
    auto& app = launched();
    auto& folders = app.pinnedFolderStore();
    EXPECT_EQ(folders.folderPaths(), std::vector{downloads.string()});
    EXPECT_TRUE(folders.isUnopenedSeed(downloads.string()));

    ASSERT_EQ(app.panelCoordinator()->units().size(), 1u);
    auto* strip = dynamic_cast<VuzeStripView*>(
        app.panelCoordinator()->units().front().coordinator->dockPanel()->content());
    ASSERT_NE(strip, nullptr);
    auto folderChips = [strip] {
        std::vector<StripChip> chips;
        for (const auto& chip : strip->chips())
            if (chip.kind == StripChip::Kind::pinnedFolder)
                chips.push_back(chip);
        return chips;
    };
    ASSERT_EQ(folderChips().size(), 1u);
    EXPECT_EQ(folderChips().front().entryID, "folder-" + downloads.string());
    // The seed is not read until its pop-up opens: an empty cover.
    auto* covers = app.pinnedFolders().coverStore();
    ASSERT_NE(covers, nullptr);
    EXPECT_TRUE(covers->cover(downloads.string())->layers.empty());

    // Its grid pop-up lists it, and from then on it is an ordinary pinned folder with a cover.
    int opened = 0;
    StackPopupGridRequest request;
    request.content = PopupContent::folder(downloads.string());
    request.closePopup = [&] { ++opened; };
    const auto grid = app.stackPopups().makeFolderGridView(downloads.string(), request);
    ASSERT_NE(grid, nullptr);
    // Listed and its first icons fetched while the opening waited, so the first frame shows them.
    ASSERT_EQ(grid->content().cells.size(), 2u);
    EXPECT_TRUE(grid->hasImage(downloads / "unseen.txt"));
    grid->appear();
    run(0.5);
    ASSERT_EQ(grid->content().cells.size(), 2u);
    EXPECT_EQ(grid->content().cells.front().label, "unseen.txt");
    EXPECT_FALSE(folders.isUnopenedSeed(downloads.string()));
    EXPECT_EQ(covers->cover(downloads.string())->layers.size(), 1u);
    grid->tap(0);
    EXPECT_EQ(fileOpener.opened.back().file, downloads / "unseen.txt");
    EXPECT_EQ(opened, 1);

    // Pinning reaches the strip and the new folder gets its cover.
    folders.insert(documents.string(), 0);
    run(0.5);
    ASSERT_EQ(folderChips().size(), 2u);
    EXPECT_EQ(covers->cover(documents.string())->layers.size(), 1u);

    // A deleted folder is noticed by its watcher and its chip shows it missing.
    std::filesystem::remove_all(documents);
    directoryEvents.readPending();
    run(0.5);
    EXPECT_TRUE(covers->cover(documents.string())->isMissing);

    // The folder chip's menu changes the store.
    const auto menu = app.strips().chipMenu(folderChips().front());
    ASSERT_TRUE(menu);
    menu->item("Kind")->invoke();
    EXPECT_EQ(folders.sortOrder(documents.string()), FolderSortOrder::kind);
    menu->item("Remove from Taskbar")->invoke();
    run(0.5);
    ASSERT_EQ(folderChips().size(), 1u);
    EXPECT_EQ(covers->cover(documents.string()), nullptr);
}

} // namespace
} // namespace wrenfold

namespace wrenfold {
namespace {

TEST_F(AppDelegateTest, TheFanSnapshotSwitchWritesThePictureAndGeometryWhileTheTaskbarStarts) {
    const auto folder = platform.home / "Fanned";
    std::filesystem::create_directories(folder);
    for (const auto* name : {"a.txt", "b.txt", "c.txt"})
        std::ofstream(folder / name) << name;
    platform.environment.set("VUZE_STACK_POPUP_SNAPSHOT", "fan:" + folder.string());
    launched();
    run(2.0);

    const auto out = platform.paths.temporary().value();
    std::ifstream in(out / "corvelle-stack-popup.txt");
    std::string first;
    std::getline(in, first);
    EXPECT_TRUE(first.starts_with("fan 4 items, box (")) << first;
    EXPECT_TRUE(std::filesystem::exists(out / "corvelle-stack-popup.png"));
}

// The grid form of the switch draws the program's own folder grid pop-up, in its chrome and on its plate, and
// writes it 8 seconds after launch.
TEST_F(AppDelegateTest, TheGridSnapshotSwitchWritesTheFolderGridPopUpWhileTheTaskbarStarts) {
    const auto folder = platform.home / "Shots";
    std::filesystem::create_directories(folder);
    for (const auto* name : {"b.txt", "a.txt"})
        std::ofstream(folder / name) << name;
    platform.environment.set("VUZE_STACK_POPUP_SNAPSHOT", folder.string());
    auto& app = launched();
    const auto out = platform.paths.temporary().value();
    EXPECT_FALSE(std::filesystem::exists(out / "corvelle-stack-popup.txt"));
    EXPECT_TRUE(app.hasStartedApp());
    run(3.5);

    std::ifstream in(out / "corvelle-stack-popup.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A row of three cells without a note: a plate of 17 + 3 × 128 + 17 by 32 + 128 + 12 points in its panel,
    // 40 points around it and 8 more below for the arrow. The text files have no thumbnails, in name order.
    EXPECT_EQ(text, "2 entries, window 498.0x260.0, scale 1.0\n" + (folder / "a.txt").string() +
                        ": no representation\n" + (folder / "b.txt").string() + ": no representation");
    const QImage picture(QString::fromStdString((out / "corvelle-stack-popup.png").string()));
    EXPECT_EQ(picture.size(), QSize(498, 260));
    if (const auto* save = std::getenv("WRENFOLD_SNAPSHOT_PNG"))
        picture.save(QString::fromUtf8(save));
}

} // namespace
} // namespace wrenfold

namespace wrenfold {
namespace {

TEST_F(AppDelegateTest, FilesDroppedOnAPinnedFolderGoInWithoutOverwriting) {
    auto& app = launched();
    const auto folder = platform.home / "Pinned";
    const auto source = platform.home / "Desktop";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(source);
    std::ofstream(source / "new.txt") << "new";
    std::ofstream(source / "taken.txt") << "mine";
    std::ofstream(folder / "taken.txt") << "theirs";

    app.pinnedFolders().dropInto(folder.string(), {source / "new.txt", source / "taken.txt"});
    run(0.5);

    EXPECT_TRUE(std::filesystem::exists(folder / "new.txt"));
    EXPECT_FALSE(std::filesystem::exists(source / "new.txt"));
    std::ifstream taken(folder / "taken.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(taken), {}), "theirs");
    EXPECT_EQ(logLines("FolderDrop", "not placed"), 1u);
}

} // namespace
} // namespace wrenfold

namespace wrenfold {
namespace {

TEST_F(AppDelegateTest, APinnedFolderOnAnotherFileSystemTakesDropsWithTheirLongestNames) {
    // The shared-memory file system is another one than the temporary home on most machines.
    struct stat shm {};
    struct stat home {};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(platform.home.path().c_str(), &home) != 0 ||
        shm.st_dev == home.st_dev || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable file system";
    auto& app = launched();
    const auto target = std::filesystem::path("/dev/shm") / ("wrenfold-pinned-" + std::to_string(::getpid()));
    std::filesystem::create_directories(target);
    const auto folder = platform.home / "Pinned";
    std::filesystem::create_directory_symlink(target, folder);
    const auto source = platform.home / "Desktop";
    std::filesystem::create_directories(source);
    const std::string longest = std::string(251, 'n') + ".txt";
    std::ofstream(source / longest) << "long";

    app.pinnedFolders().dropInto(folder.string(), {source / longest});
    run(0.5);

    std::ifstream moved(target / longest);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), "long");
    EXPECT_FALSE(std::filesystem::exists(source / longest));
    EXPECT_EQ(logLines("FolderDrop", "not placed"), 0u);
    std::filesystem::remove_all(target);
}

} // namespace
} // namespace wrenfold
