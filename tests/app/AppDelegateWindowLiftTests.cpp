#include "app/AppDelegate.h"

#include "app/PermissionRecoveryCoordinator.h"
#include "platform/sim/SimHotKeys.h"
#include "platform/sim/SimPointerState.h"
#include "stores/AppSettingsStore.h"
#include "windowlift/WindowLiftAvoidanceController.h"

#include "support/SimDesktopTest.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::Rect;

// A window filling the main display's visible frame, and where window lift puts its bottom (the default strip
// is 54 points tall).
const Rect kZoomed(0, 25, 1440, 875);
const Rect kLifted(0, 25, 1440, 811);

struct AppDelegateWindowLiftTest : testing::SimDesktopTest {
    platform::SimHotKeys hotKeys;
    platform::SimPointerState pointer;
    int quitCount = 0;
    std::shared_ptr<AppDelegate> delegate;
    platform::Pid editor = launch("com.example.editor");
    platform::WindowNumber window = open(editor, "Notes", kZoomed);

    AppDelegate& launched() {
        desktop.activateApplication(editor);
        delegate = std::make_shared<AppDelegate>(
            AppDelegate::Services{.clock = platform.clock,
                                  .scheduler = platform.scheduler,
                                  .queues = platform.queues,
                                  .environment = platform.environment,
                                  .log = platform.log,
                                  .defaults = platform.defaults,
                                  .paths = platform.paths,
                                  .workspace = workspace,
                                  .accessibility = ax,
                                  .windowServer = server,
                                  .displays = desktop.displays(),
                                  .processes = desktop.processes(),
                                  .hotKeys = hotKeys,
                                  .bundlePath = "/Applications/Wrenfold.app",
                                  .bundleIdentifier = std::string(platform::kBundleIdentifier),
                                  .session = {"1.0", "7", "test os"},
                                  .printLine = [](const std::string&) {},
                                  .quit = [this] { ++quitCount; },
                                  .pointer = &pointer});
        delegate->finishLaunching();
        run(3.0);
        return *delegate;
    }

    void run(platform::TimeInterval seconds) {
        const auto end = platform.clock.uptime() + seconds;
        while (platform.clock.uptime() < end) {
            platform.scheduler.advance(std::min(0.05, end - platform.clock.uptime()));
            platform.settle();
        }
    }

    bool isLifted() const {
        return WindowLiftAvoidance::framesMatch(desktop.window(window)->frame, kLifted, 2);
    }
    Rect frame() const { return desktop.window(window)->frame; }
};

TEST_F(AppDelegateWindowLiftTest, AFirstRunLiftsTheZoomedWindowAndQuittingWaitsUntilItIsBack) {
    auto& app = launched();
    ASSERT_NE(app.windowLiftController(), nullptr);
    EXPECT_TRUE(app.settingsStore().windowLiftEnabled()); // seeded on at the first run
    EXPECT_TRUE(isLifted());

    // The quit is held while the window goes back; a second request changes nothing.
    app.requestTermination();
    app.requestTermination();
    EXPECT_EQ(quitCount, 0);
    run(1.0);
    EXPECT_EQ(frame(), kZoomed);
    EXPECT_EQ(quitCount, 1);
}

TEST_F(AppDelegateWindowLiftTest, QuittingWithoutThePermissionIsNotHeld) {
    auto& app = launched();
    ASSERT_TRUE(isLifted());
    desktop.setTrusted(false);
    app.requestTermination();
    EXPECT_EQ(quitCount, 1);
}

TEST_F(AppDelegateWindowLiftTest, TheSettingStopsAndStartsWindowLift) {
    auto& app = launched();
    ASSERT_TRUE(isLifted());
    app.settingsStore().setWindowLiftEnabled(false);
    run(1.0);
    EXPECT_EQ(frame(), kZoomed);
    EXPECT_FALSE(app.windowLiftController()->isEnabled());

    app.settingsStore().setWindowLiftEnabled(true);
    run(2.0);
    EXPECT_TRUE(isLifted());
}

TEST_F(AppDelegateWindowLiftTest, PermissionEffectsFreezeAndPutBackLiftedWindows) {
    auto& app = launched();
    ASSERT_TRUE(isLifted());
    app.freezeLift();
    EXPECT_TRUE(app.windowLiftController()->isPermissionFrozen());
    // A setting change while frozen does not restart lifting; unfreezing does.
    app.unfreezeLift();
    run(1.0);
    EXPECT_TRUE(app.windowLiftController()->isEnabled());

    app.freezeLift();
    bool restored = false;
    app.restoreLiftedWindows(1, [&] { restored = true; });
    run(1.0);
    EXPECT_TRUE(restored);
    EXPECT_EQ(frame(), kZoomed);
    // Window lift is dropped: the recovered permission relaunches the application.
    EXPECT_EQ(app.windowLiftController(), nullptr);
    app.requestTermination();
    EXPECT_EQ(quitCount, 1);
}

} // namespace
} // namespace wrenfold
