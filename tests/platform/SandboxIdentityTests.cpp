#include "platform/host/SandboxIdentity.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace wrenfold::platform {
namespace {

TEST(SandboxIdentity, ReadsTheFlatpakIdFromItsInfoFileElseItsCgroup) {
    const testing::TempDir proc;
    std::filesystem::create_directories(proc / "10/root");
    std::ofstream(proc / "10/root/.flatpak-info") << "[Application]\nname=org.mozilla.firefox\nruntime=x\n";
    std::filesystem::create_directories(proc / "11");
    std::ofstream(proc / "11/cgroup") << "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                                         "app-flatpak-com.discordapp.Discord-4242.scope\n";
    std::filesystem::create_directories(proc / "12/root");
    std::ofstream(proc / "12/cgroup") << "0::/user.slice/user-1000.slice/session-2.scope\n";

    EXPECT_EQ(sandboxApplicationId(10, proc.path()), "org.mozilla.firefox");
    EXPECT_EQ(sandboxApplicationId(11, proc.path()), "com.discordapp.Discord");
    EXPECT_EQ(sandboxApplicationId(12, proc.path()), std::nullopt);
    EXPECT_EQ(sandboxApplicationId(13, proc.path()), std::nullopt);
    EXPECT_EQ(sandboxApplicationId(0, proc.path()), std::nullopt);
}

} // namespace
} // namespace wrenfold::platform
