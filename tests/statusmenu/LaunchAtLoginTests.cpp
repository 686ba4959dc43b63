#include "platform/host/XdgAutostartLoginItems.h"
#include "statusmenu/LaunchAtLoginService.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace wrenfold {
namespace {

struct LaunchAtLoginFixture : ::testing::Test {
    testing::TestPlatform platform;
    std::filesystem::path folder = platform.home.path() / ".config" / "autostart";
    platform::XdgAutostartLoginItems items{folder, "com.ostrel.wrenfold.v2", "/opt/wren fold/bin/wrenfold"};
    LaunchAtLoginService service{items, platform.queues, platform.scheduler};

    LaunchAtLoginState read() {
        std::optional<LaunchAtLoginState> state;
        service.currentState([&](LaunchAtLoginState answer) { state = answer; });
        platform.settle();
        return state.value_or(LaunchAtLoginState::unsupported);
    }
};

TEST_F(LaunchAtLoginFixture, OnWritesAnAutostartEntryAndOffRemovesIt) {
    EXPECT_EQ(read(), LaunchAtLoginState::off);

    ASSERT_TRUE(service.setEnabled(true));
    EXPECT_EQ(read(), LaunchAtLoginState::on);
    std::ifstream entry(folder / "com.ostrel.wrenfold.v2.desktop");
    const std::string contents((std::istreambuf_iterator<char>(entry)), {});
    EXPECT_NE(contents.find("Exec=\"/opt/wren fold/bin/wrenfold\""), std::string::npos);

    ASSERT_TRUE(service.setEnabled(true)); // again: still one entry
    ASSERT_TRUE(service.setEnabled(false));
    EXPECT_EQ(read(), LaunchAtLoginState::off);
    EXPECT_TRUE(service.setEnabled(false)); // nothing to remove is fine
}

TEST_F(LaunchAtLoginFixture, AnEntrySwitchedOffByTheDesktopReadsAsOff) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "com.ostrel.wrenfold.v2.desktop")
        << "[Desktop Entry]\nType=Application\nHidden=true\n";
    EXPECT_EQ(read(), LaunchAtLoginState::off);
}

TEST_F(LaunchAtLoginFixture, AnAutostartFolderThatCannotBeWrittenFailsTheWrite) {
    // The folder's place is taken by a file: no entry can go there, whoever runs the test.
    std::filesystem::create_directories(folder.parent_path());
    std::ofstream(folder) << "not a folder";

    const auto result = service.setEnabled(true);

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), LaunchAtLoginError::writeFailed);
    EXPECT_EQ(describe(result.error()), "Couldn’t update the Login Items list.");
    EXPECT_EQ(read(), LaunchAtLoginState::off);
}

TEST_F(LaunchAtLoginFixture, AReadOnlyAutostartFolderFailsTheWrite) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);

    const auto result = service.setEnabled(true);

    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(result, std::unexpected(LaunchAtLoginError::writeFailed));
}

TEST(LaunchAtLoginMenuItem, FollowsTheState) {
    using S = LaunchAtLoginState;
    EXPECT_EQ(launchAtLoginMenuItem(S::off), (LaunchAtLoginMenuItem{"Open at Login", true, false, false}));
    EXPECT_EQ(launchAtLoginMenuItem(S::on), (LaunchAtLoginMenuItem{"Open at Login", true, true, false}));
    EXPECT_EQ(launchAtLoginMenuItem(S::requiresApproval),
              (LaunchAtLoginMenuItem{"Open at Login (Pending Approval)", true, false, true}));
    EXPECT_EQ(launchAtLoginMenuItem(S::unsupported),
              (LaunchAtLoginMenuItem{"Open at Login (Unavailable)", false, false, false}));
}

} // namespace
} // namespace wrenfold
