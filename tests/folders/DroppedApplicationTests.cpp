#include "folders/DroppedApplication.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace wrenfold {
namespace {

namespace fs = std::filesystem;

TEST(DroppedApplication, OnlyLocalApplicationBundlesOutsideTheTrashAreTaken) {
    testing::TempDir home;
    fs::create_directories(home / "Apps" / "Editor.app");
    fs::create_directories(home / "Apps" / "LOUD.APP");
    fs::create_directories(home / "Apps" / "Plain");
    std::ofstream(home / "Apps" / "fake.app") << "a file";
    std::ofstream(home / "Apps" / "editor.desktop") << "[Desktop Entry]\n";
    fs::create_directories(home / "Apps" / "folder.desktop");
    fs::create_directories(home / ".local/share/Trash/files/Old.app");
    fs::create_directory_symlink(home / "Apps" / "Editor.app", home / "link to editor");
    fs::create_directory_symlink(home / ".local/share/Trash/files/Old.app", home / "link to old");
    fs::create_directory_symlink(home / "nowhere.app", home / "broken.app");

    const auto editor = home / "Apps" / "Editor.app";
    struct Case {
        std::string location;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {editor.string(), editor},
        {"file://" + editor.string(), editor},
        {(home / "Apps" / "LOUD.APP").string(), home / "Apps" / "LOUD.APP"},
        {"https://example.com/Editor.app", std::nullopt},
        {"smb://server/Editor.app", std::nullopt},
        {(home / "Apps" / "Plain").string(), std::nullopt},
        {(home / "Apps" / "fake.app").string(), std::nullopt},
        {(home / "Apps" / "editor.desktop").string(), home / "Apps" / "editor.desktop"},
        {(home / "Apps" / "folder.desktop").string(), std::nullopt},
        {(home / "Apps" / "missing.desktop").string(), std::nullopt},
        {(home / "link to editor").string(), editor},
        {(home / "link to old").string(), std::nullopt},
        {(home / ".local/share/Trash/files/Old.app").string(), std::nullopt}, // not only links
        {(home / "broken.app").string(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveDroppedApplicationURL(c.location, home.path()), c.expected) << c.location;
}

TEST(DroppedApplication, TrashFoldersAreRecognisedBelowTheirRoots) {
    const fs::path home = "/home/u";
    EXPECT_TRUE(isInsideTrash("/home/u/.Trash/x", home));
    EXPECT_TRUE(isInsideTrash("/media/disk/.Trash-1000/files/x", home));
    EXPECT_TRUE(isInsideTrash("/Volumes/Disk/.Trashes/501/x", home));
    EXPECT_FALSE(isInsideTrash("/home/u/.local/share/Trash", home));
    EXPECT_FALSE(isInsideTrash("/media/disk/.Trash-1000", home));
    EXPECT_FALSE(isInsideTrash("/home/u/Trash notes/x", home));
}

} // namespace
} // namespace wrenfold
