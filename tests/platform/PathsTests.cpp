#include "platform/Environment.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace wrenfold::platform;
using wrenfold::testing::TempDir;

namespace {

TEST(Paths, LibraryFoldersFollowHome) {
    Environment environment({{"HOME", "/home/ada"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}});
    const auto paths = Paths::fromEnvironment(environment);
    EXPECT_EQ(paths.library(), "/home/ada/Library");
    EXPECT_EQ(paths.logs(), "/home/ada/Library/Logs");
    EXPECT_EQ(paths.preferences(), "/home/ada/Library/Preferences");
    EXPECT_EQ(paths.applicationSupport(), "/home/ada/Library/Application Support");
}

TEST(Paths, TemporaryFolderIsPrivateAndRefusesAPlantedLink) {
    TempDir root;
    Paths paths(root.path(), root / "run");
    auto tmp = paths.temporary();
    ASSERT_TRUE(tmp.has_value());
    struct stat info {};
    ASSERT_EQ(::lstat(tmp->c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    TempDir other;
    Paths planted(other.path(), other / "run");
    std::filesystem::create_directories(other / "run");
    std::filesystem::create_directory_symlink(root.path(),
                                              other / "run" / ("wrenfold-" + std::to_string(::getuid())));
    EXPECT_FALSE(planted.temporary().has_value());
}

TEST(Paths, PrivateFoldersAndTheParentsMadeForThemArePrivateWhateverTheUmask) {
    TempDir root;
    const Paths paths(root.path(), root / "run");
    const mode_t saved = ::umask(0);
    const auto made = makePrivateDirectory(paths.logs() / "com.ostrel.wrenfold.v2");
    ::umask(saved);
    ASSERT_TRUE(made.has_value());
    for (const auto& dir : {paths.library(), paths.logs(), paths.logs() / "com.ostrel.wrenfold.v2"}) {
        struct stat info {};
        ASSERT_EQ(::lstat(dir.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << dir;
    }
}

TEST(Environment, SnapshotReadsAndUnset) {
    Environment environment({{"VUZE_CLICK_TRACE", "1"}, {"TERM", "xterm"}});
    EXPECT_EQ(environment.value("VUZE_CLICK_TRACE"), "1");
    environment.unset("TERM");
    EXPECT_FALSE(environment.contains("TERM"));
    EXPECT_EQ(environment.variables().size(), 1u);
}

} // namespace
