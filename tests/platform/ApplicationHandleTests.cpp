#include "platform/ApplicationHandle.h"
#include "support/SimDesktopTest.h"

using namespace wrenfold::platform;
using wrenfold::testing::SimDesktopTest;

namespace {

using ApplicationHandleTest = SimDesktopTest;

TEST_F(ApplicationHandleTest, ReadsTheApplicationAsItIsNowAndStopsAnsweringWhenItsLaunchEnds) {
    SimDesktop::ApplicationSpec agent;
    agent.bundleIdentifier = "com.example.agent";
    agent.isFinishedLaunching = false;
    const Pid pid = desktop.launchApplication(agent);
    const ApplicationHandle handle(workspace, *workspace.runningApplication(pid));

    // Changes made after the handle was taken show through it.
    desktop.setApplicationHidden(pid, true);
    desktop.setFinishedLaunching(pid, true);
    desktop.setActivationPolicy(pid, ActivationPolicy::accessory);
    const auto now = handle.current();
    ASSERT_TRUE(now.has_value());
    EXPECT_TRUE(now->isHidden);
    EXPECT_TRUE(now->isFinishedLaunching);
    EXPECT_EQ(now->activationPolicy, ActivationPolicy::accessory);

    // A later launch under the same pid never answers for this one; the last state seen stays readable.
    desktop.quitApplication(pid);
    SimDesktop::ApplicationSpec successor;
    successor.bundleIdentifier = "com.example.successor";
    successor.pid = pid;
    ASSERT_EQ(desktop.launchApplication(successor), pid);
    EXPECT_FALSE(handle.current().has_value());
    const auto last = handle.latest();
    EXPECT_TRUE(last.isTerminated);
    EXPECT_EQ(last.bundleIdentifier, "com.example.agent");
    EXPECT_EQ(last.activationPolicy, ActivationPolicy::accessory);
}

} // namespace
