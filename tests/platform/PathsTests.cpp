#include "platform/Environment.h"
#include "platform/LibraryFilesMove.h"
#include "platform/Paths.h"
#include "platform/sim/CapturingSystemLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include <sys/stat.h>

using namespace wrenfold::platform;
using wrenfold::testing::TempDir;

namespace {

TEST(Paths, LibraryLayoutFollowsHome) {
    const Paths paths("/home/ada", "/run/user/1000");
    EXPECT_EQ(paths.library(), "/home/ada/Library");
    EXPECT_EQ(paths.logs(), "/home/ada/Library/Logs");
    EXPECT_EQ(paths.preferences(), "/home/ada/Library/Preferences");
    EXPECT_EQ(paths.applicationSupport(), "/home/ada/Library/Application Support");
}

TEST(Paths, TheHostKeepsEachRoleInAWrenfoldFolderOfItsBaseDirectory) {
    struct Case {
        const char* name;
        Environment::Variables variables;
        const char* preferences;
        const char* logs;
        const char* applicationSupport;
        const char* autostart = "/home/ada/.config/autostart";
    };
    const Case cases[] = {
        {"the defaults under home",
         {},
         "/home/ada/.config/wrenfold",
         "/home/ada/.local/state/wrenfold",
         "/home/ada/.local/share/wrenfold"},
        {"base directories given",
         {{"XDG_CONFIG_HOME", "/cfg"}, {"XDG_STATE_HOME", "/state"}, {"XDG_DATA_HOME", "/data"}},
         "/cfg/wrenfold",
         "/state/wrenfold",
         "/data/wrenfold",
         "/cfg/autostart"},
        {"relative ones are ignored",
         {{"XDG_CONFIG_HOME", "cfg"}, {"XDG_STATE_HOME", ""}, {"XDG_DATA_HOME", "./data"}},
         "/home/ada/.config/wrenfold",
         "/home/ada/.local/state/wrenfold",
         "/home/ada/.local/share/wrenfold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto variables = c.variables;
        variables["HOME"] = "/home/ada";
        const auto paths = Paths::fromEnvironment(Environment(variables));
        EXPECT_EQ(paths.preferences(), c.preferences);
        EXPECT_EQ(paths.logs(), c.logs);
        EXPECT_EQ(paths.applicationSupport(), c.applicationSupport);
        EXPECT_EQ(paths.libraryLayout().preferences(), "/home/ada/Library/Preferences");
        // The session reads autostart entries from the config home whatever layout our own files use.
        EXPECT_EQ(paths.autostart(), c.autostart);
        EXPECT_EQ(paths.libraryLayout().autostart(), c.autostart);
    }
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Files an earlier version left in ~/Library move once to the new folders; a file the new folder already
// has is never replaced, and its earlier copy stays where it was.
TEST(LibraryFilesMove, MovesWhatOnlyTheLibraryHoldsAndNeverReplacesANewerFile) {
    TempDir home;
    const auto paths = Paths::fromEnvironment(Environment({{"HOME", home.path().string()}}));
    const Paths library = paths.libraryLayout();
    const auto plant = [](const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    plant(library.preferences() / "com.ostrel.wrenfold.v2.json", "earlier settings");
    plant(library.logs() / "com.ostrel.wrenfold.v2" / "issues.jsonl", "earlier issues");
    plant(library.applicationSupport() / "com.ostrel.wrenfold.v2" / "document-usage.json", "earlier usage");
    plant(paths.logs() / "com.ostrel.wrenfold.v2" / "issues.jsonl", "newer issues");
    // A link in the Library is not followed out of it.
    TempDir outside;
    plant(outside / "secret", "not ours");
    std::filesystem::create_directory_symlink(outside.path(), library.applicationSupport() / "linked");

    CapturingSystemLog log;
    moveLibraryFiles(paths, log);

    EXPECT_EQ(contents(paths.preferences() / "com.ostrel.wrenfold.v2.json"), "earlier settings");
    EXPECT_EQ(contents(paths.applicationSupport() / "com.ostrel.wrenfold.v2" / "document-usage.json"),
              "earlier usage");
    EXPECT_EQ(contents(paths.logs() / "com.ostrel.wrenfold.v2" / "issues.jsonl"), "newer issues");
    EXPECT_EQ(contents(library.logs() / "com.ostrel.wrenfold.v2" / "issues.jsonl"), "earlier issues");
    EXPECT_FALSE(std::filesystem::exists(library.preferences()));
    EXPECT_FALSE(std::filesystem::exists(paths.applicationSupport() / "linked"));
    EXPECT_TRUE(std::filesystem::exists(outside / "secret"));
    struct stat info {};
    ASSERT_EQ(::lstat(paths.preferences().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(log.count("[paths] moved"), 2u);
    EXPECT_EQ(log.count("[paths] kept"), 1u);

    // Once: a second start finds nothing more to move.
    moveLibraryFiles(paths, log);
    EXPECT_EQ(log.count("[paths] moved"), 2u);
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
