#include "chips/AppActivation.h"

#include "platform/DispatchQueue.h"
#include "support/SimDesktopTest.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

struct AppActivationTest : testing::SimDesktopTest {
    std::shared_ptr<platform::DispatchQueue> windowActions =
        platform.queues.make("com.ostrel.wrenfold.v2.window-action", platform::QueueKind::serial,
                             platform::QualityOfService::userInitiated);
    int newFinderWindows = 0;
    AppActivationServices services{workspace, desktop.processes(), [this] { ++newFinderWindows; },
                                   *windowActions};
    int launches = 0;
    int primaryActions = 0;

    void click(const std::string& bundleID, bool isRunning, bool finderHasRealWindow = true) {
        activateOrLaunch(
            services, bundleID, isRunning, finderHasRealWindow, [this] { ++launches; },
            [this] { ++primaryActions; });
    }
    platform::Pid launchInstalled(const std::string& bundleID) {
        platform::SimDesktop::InstalledApplication app;
        app.bundleURL = "/Applications/" + bundleID + ".app";
        app.application.bundleIdentifier = bundleID;
        desktop.installApplication(app);
        platform::SimDesktop::ApplicationSpec desc;
        desc.bundleIdentifier = bundleID;
        desc.bundleURL = app.bundleURL;
        return desktop.launchApplication(desc);
    }
};

TEST_F(AppActivationTest, AClickHidesAnActiveApplicationAndBringsItBackTheNextTime) {
    click("com.example.stopped", false);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(primaryActions, 0);

    const auto editor = launchInstalled("com.example.editor");
    desktop.activateApplication(editor);
    click("com.example.editor", true);
    EXPECT_TRUE(workspace.runningApplication(editor)->isHidden);
    EXPECT_EQ(primaryActions, 0);
    click("com.example.editor", true);
    platform.settle();
    EXPECT_FALSE(workspace.runningApplication(editor)->isHidden);
    EXPECT_EQ(primaryActions, 1);

    // Running but not locatable: nothing is brought forward and nothing is reported.
    launch("com.example.unlisted");
    click("com.example.unlisted", true);
    EXPECT_EQ(primaryActions, 1);
}

TEST_F(AppActivationTest, FinderWithoutARealWindowGetsANewOneOffTheMainThread) {
    const auto finder = launch("com.apple.finder");
    click("com.apple.finder", true, false);
    // Reported at once; the window opens on the window-action queue.
    EXPECT_EQ(primaryActions, 1);
    EXPECT_EQ(newFinderWindows, 0);
    platform.queues.drainAll();
    EXPECT_EQ(newFinderWindows, 1);

    desktop.setApplicationHidden(finder, true);
    click("com.apple.finder", true, true);
    EXPECT_FALSE(workspace.runningApplication(finder)->isHidden);
    EXPECT_EQ(workspace.frontmostApplication()->pid, finder);
    EXPECT_EQ(primaryActions, 2);
}

TEST_F(AppActivationTest, OnlyLiveRegularInstancesCount) {
    const auto regular = launch("com.example.tool");
    const auto agent = launch("com.example.tool");
    desktop.setActivationPolicy(agent, platform::ActivationPolicy::accessory);
    const auto apps = runningRegularApps(workspace, desktop.processes(), "com.example.tool");
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps.front().pid, regular);

    hideEach(workspace, apps);
    EXPECT_TRUE(workspace.runningApplication(regular)->isHidden);
    unhideAndActivateFirst(workspace, apps);
    EXPECT_EQ(workspace.frontmostApplication()->pid, regular);
    terminateEach(workspace, apps);
    platform.settle();
    EXPECT_TRUE(runningRegularApps(workspace, desktop.processes(), "com.example.tool").empty());
}

} // namespace
} // namespace wrenfold
