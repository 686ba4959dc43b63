#include "app/AppDelegate.h"

#include "accessibility/PermissionService.h"
#include "app/PermissionEvent.h"
#include "app/PermissionOnboardingWindow.h"
#include "app/PermissionRecoveryCoordinator.h"
#include "app/PermissionWatchdog.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Paths.h"
#include "platform/sim/SimHotKeys.h"
#include "runtime/AppRuntime.h"
#include "stores/AppSettingsStore.h"
#include "stores/BadgeStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/RunningApplicationStore.h"
#include "support/SimDesktopTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace wrenfold {
namespace {

constexpr std::uint32_t kDKey = 2;
constexpr std::uint32_t kOptionShiftCommand = 0xB00;

struct AppDelegateTest : testing::SimDesktopTest {
    platform::SimHotKeys hotKeys;
    std::filesystem::path bundlePath = "/Applications/Wrenfold.app";
    int quitCount = 0;
    std::vector<std::string> printed;
    std::shared_ptr<AppDelegate> delegate;

    AppDelegate& make() {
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
                                  .bundlePath = bundlePath,
                                  .bundleIdentifier = std::string(platform::kBundleIdentifier),
                                  .session = {"1.0", "7", "test os"},
                                  .printLine = [this](const std::string& line) { printed.push_back(line); },
                                  .quit = [this] { ++quitCount; }});
        return *delegate;
    }

    AppDelegate& launched() {
        make().finishLaunching();
        run(5.0);
        return *delegate;
    }

    // Two applications with three windows between them, the editor in front.
    void openDesktop() {
        const auto editor = launch("com.example.editor");
        open(editor, "Notes");
        open(editor, "Draft");
        const auto browser = launch("com.example.browser");
        open(browser, "Start Page", platform::Rect(300, 200, 900, 700));
        desktop.activateApplication(editor);
    }

    std::size_t logLines(std::string_view category, std::string_view text) const {
        const auto lines = platform.log.lines(category);
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
};

TEST_F(AppDelegateTest, TrustedLaunchStartsTheTaskbarOnce) {
    openDesktop();
    auto& app = launched();

    EXPECT_EQ(app.installLocation(), AppInstallLocation::applications);
    EXPECT_TRUE(app.cachedAccessibilityTrusted());
    EXPECT_TRUE(app.hasStartedApp());
    EXPECT_EQ(app.activationPolicy(), PermissionActivationPolicy::accessory);
    EXPECT_EQ(desktop.ownActivationPolicy(), platform::ActivationPolicy::accessory);
    EXPECT_TRUE(app.permissionWatchdog().isRunning());
    EXPECT_TRUE(hotKeys.isRegistered(kDKey, kOptionShiftCommand));
    EXPECT_EQ(
        logLines("permissions", "permission launch version=1.0 build=7 location=applications trusted=true"),
        1u);

    ASSERT_TRUE(app.runtime().isStarted());
    EXPECT_EQ(app.runtime().snapshot().windows.size(), 3u);
    const auto& running = app.runningApplicationStore().runningBundleIDs();
    EXPECT_TRUE(running.contains("com.example.editor"));
    EXPECT_TRUE(running.contains("com.example.browser"));
    EXPECT_TRUE(app.hasMessagingSubscriptions());

    // The coordinator guards the start, and so does the delegate: a second request starts nothing.
    const auto seeds = logLines("app-tracker", "seed done");
    EXPECT_EQ(seeds, 1u);
    app.startApp();
    run(2.0);
    EXPECT_EQ(logLines("app-tracker", "seed done"), seeds);
}

TEST_F(AppDelegateTest, UntrustedLaunchWaitsForTheGrantThenStarts) {
    desktop.setTrusted(false);
    openDesktop();
    auto& app = launched();

    EXPECT_FALSE(app.hasStartedApp());
    EXPECT_FALSE(app.hasRuntime());
    ASSERT_NE(app.permissionCoordinator(), nullptr);
    EXPECT_NE(app.permissionCoordinator()->model(), nullptr);
    EXPECT_TRUE(app.runningApplicationStore().runningBundleIDs().empty());
    // An ordinary application while the guide is up, so its window can come to the front.
    EXPECT_EQ(desktop.ownActivationPolicy(), platform::ActivationPolicy::regular);

    desktop.setTrusted(true);
    run(10.0);
    EXPECT_TRUE(app.hasStartedApp());
    EXPECT_EQ(desktop.ownActivationPolicy(), platform::ActivationPolicy::accessory);
    ASSERT_TRUE(app.hasRuntime());
    EXPECT_TRUE(app.runtime().isStarted());
    EXPECT_EQ(app.runtime().snapshot().windows.size(), 3u);
}

TEST_F(AppDelegateTest, TranslocatedCopyTouchesNothingAndNeverStarts) {
    bundlePath = "/private/var/folders/x/AppTranslocation/ABC/d/Applications/Wrenfold.app";
    platform::SimDesktop::ApplicationSpec older;
    older.bundleIdentifier = std::string(platform::kBundleIdentifier);
    const auto olderPid = desktop.launchApplication(older);
    auto& app = launched();

    EXPECT_EQ(app.installLocation(), AppInstallLocation::appTranslocation);
    EXPECT_FALSE(app.hasStartedApp());
    EXPECT_EQ(app.edgeToggleHotKey(), nullptr);
    EXPECT_EQ(hotKeys.registrationCount(), 0);
    EXPECT_TRUE(workspace.runningApplication(olderPid).has_value());
}

TEST_F(AppDelegateTest, InstallLocationDecision) {
    struct Case {
        const char* path;
        std::optional<bool> readOnly;
        AppInstallLocation expected;
    };
    const Case cases[] = {
        {"/Applications/Wrenfold.app", false, AppInstallLocation::applications},
        {"/Applications/../Applications/Wrenfold.app", std::nullopt, AppInstallLocation::applications},
        {"/home/me/Applications/Wrenfold.app", true, AppInstallLocation::applications},
        {"/Applications/AppTranslocation/X/Wrenfold.app", false, AppInstallLocation::appTranslocation},
        {"/Volumes/Disk/Wrenfold.app", true, AppInstallLocation::readOnlyVolume},
        {"/Volumes/Disk/Wrenfold.app", false, AppInstallLocation::other},
        {"/Volumes/Disk/Wrenfold.app", std::nullopt, AppInstallLocation::other},
        {"/ApplicationsX/Wrenfold.app", false, AppInstallLocation::other},
    };
    for (const auto& c : cases) {
        PermissionService service;
        service.readOnlyVolumeCheck = [&c](const std::filesystem::path&) { return c.readOnly; };
        EXPECT_EQ(AppDelegate::decideInstallLocation(c.path, "/home/me", service), c.expected) << c.path;
    }
}

TEST_F(AppDelegateTest, OlderInstancesAreAskedToQuitThenForced) {
    platform::SimDesktop::ApplicationSpec polite;
    polite.bundleIdentifier = std::string(platform::kBundleIdentifier);
    polite.bundleURL = "/Applications/Wrenfold.app";
    auto stubborn = polite;
    stubborn.ignoresTerminate = true;
    const auto politePid = desktop.launchApplication(polite);
    const auto stubbornPid = desktop.launchApplication(stubborn);

    make().finishLaunching();
    platform.settle();
    EXPECT_FALSE(workspace.runningApplication(politePid).has_value());
    EXPECT_TRUE(workspace.runningApplication(stubbornPid).has_value());
    EXPECT_EQ(logLines("instance", "发现另一个Corvelle实例，终止它"), 2u);

    run(2.9);
    EXPECT_TRUE(workspace.runningApplication(stubbornPid).has_value());
    run(0.2);
    EXPECT_FALSE(workspace.runningApplication(stubbornPid).has_value());
    EXPECT_EQ(logLines("instance", "3 秒内未退出，强制结束"), 1u);
}

TEST_F(AppDelegateTest, HotKeyTogglesEdgeAutoHide) {
    auto& app = launched();
    // Auto-hide starts off; the key brings back the last delay, and a second press turns it off again.
    ASSERT_EQ(app.settingsStore().edgeAutoHideDelay(), AppSettingsStore::kAutoHideOff);
    hotKeys.press(kDKey, kOptionShiftCommand);
    hotKeys.release(kDKey, kOptionShiftCommand);
    platform.settle();
    EXPECT_EQ(app.settingsStore().edgeAutoHideDelay(), app.settingsStore().lastEnabledEdgeAutoHideDelay());
    EXPECT_NE(app.settingsStore().edgeAutoHideDelay(), AppSettingsStore::kAutoHideOff);
    hotKeys.press(kDKey, kOptionShiftCommand);
    hotKeys.release(kDKey, kOptionShiftCommand);
    platform.settle();
    EXPECT_EQ(app.settingsStore().edgeAutoHideDelay(), AppSettingsStore::kAutoHideOff);
}

TEST_F(AppDelegateTest, PristineInstallSeedsOnlyOnce) {
    platform::SimDesktop::InstalledApplication launcher;
    launcher.bundleURL = "/System/Applications/Apps.app";
    launcher.application.bundleIdentifier = std::string(platform::kAppsLauncherBundleIdentifier);
    desktop.installApplication(launcher);

    auto& first = launched();
    EXPECT_EQ(first.installLineage(), InstallLineage::pristine);
    EXPECT_TRUE(first.keptAppStore().contains(platform::kAppsLauncherBundleIdentifier));
    EXPECT_TRUE(first.settingsStore().isPerDisplaySeedPending());
    first.keptAppStore().remove(platform::kAppsLauncherBundleIdentifier);
    first.willTerminate();

    auto& second = launched();
    EXPECT_EQ(second.installLineage(), InstallLineage::priorUse);
    EXPECT_FALSE(second.keptAppStore().contains(platform::kAppsLauncherBundleIdentifier));
}

TEST_F(AppDelegateTest, MessagingZoneFollowsWhatRuns) {
    platform.defaults.set(MessagingAppStore::kKey, platform::PropertyArray{"com.apple.finder"});
    launch("com.apple.finder");
    auto& app = launched();
    EXPECT_TRUE(app.messagingStore().bundleIDs().empty());

    // A known messaging application showing its main window joins the zone and is kept.
    platform::SimDesktop::ApplicationSpec chat;
    chat.bundleIdentifier = "com.tencent.xinWeChat";
    chat.localizedName = "WeChat";
    const auto chatPid = desktop.launchApplication(chat);
    open(chatPid, "WeChat");
    run(3.0);
    const auto& messaging = app.messagingStore().bundleIDs();
    EXPECT_NE(std::find(messaging.begin(), messaging.end(), "com.tencent.xinWeChat"), messaging.end());
    EXPECT_TRUE(app.keptAppStore().contains("com.tencent.xinWeChat"));
}

TEST_F(AppDelegateTest, SuspensionAndTerminationStopTheRunningTaskbar) {
    openDesktop();
    auto& app = launched();
    ASSERT_TRUE(app.runtime().isStarted());

    app.suspendPanelsAndStores();
    EXPECT_FALSE(app.hasMessagingSubscriptions());
    EXPECT_FALSE(app.runtime().isStarted());
    EXPECT_TRUE(app.runningApplicationStore().runningBundleIDs().empty());
    // The process is never started twice, and keeps its hot key until the coordinator releases it.
    EXPECT_TRUE(app.hasStartedApp());
    EXPECT_TRUE(hotKeys.isRegistered(kDKey, kOptionShiftCommand));

    app.willTerminate();
    EXPECT_FALSE(hotKeys.isRegistered(kDKey, kOptionShiftCommand));
    run(1.0);
    EXPECT_EQ(quitCount, 0);
}

TEST_F(AppDelegateTest, BecomingActiveRechecksThePermissionAtOnce) {
    desktop.setTrusted(false);
    openDesktop();
    auto& app = launched();
    ASSERT_FALSE(app.hasStartedApp());

    // No time passes: the grant is seen by the re-check, not by the next poll.
    desktop.setTrusted(true);
    app.didBecomeActive();
    EXPECT_TRUE(app.hasStartedApp());
    EXPECT_EQ(desktop.ownActivationPolicy(), platform::ActivationPolicy::accessory);

    // Running, with no episode: nothing to re-check.
    app.didBecomeActive();
    EXPECT_TRUE(app.runtime().isStarted());
}

TEST_F(AppDelegateTest, QuitRequestEndsTheMainLoopAtOnceAndReleasesTheHotKey) {
    openDesktop();
    auto& app = launched();
    ASSERT_TRUE(hotKeys.isRegistered(kDKey, kOptionShiftCommand));

    // Window lift never moved anything here, so there is nothing to wait for.
    EXPECT_TRUE(app.shouldTerminate());
    EXPECT_FALSE(hotKeys.isRegistered(kDKey, kOptionShiftCommand));
    EXPECT_EQ(app.permissionCoordinator()->phase().kind, PermissionPhase::Kind::terminating);
    EXPECT_FALSE(app.permissionWatchdog().isRunning());
    EXPECT_EQ(quitCount, 0);

    app.requestTermination();
    EXPECT_EQ(quitCount, 1);
}

TEST_F(AppDelegateTest, QuitFromThePermissionGuideGoesThroughTheQuitRequest) {
    desktop.setTrusted(false);
    openDesktop();
    auto& app = launched();
    ASSERT_TRUE(hotKeys.isRegistered(kDKey, kOptionShiftCommand));

    app.permissionCoordinator()->send(PermissionEvent::of(PermissionEvent::Kind::quitRequested));
    EXPECT_EQ(quitCount, 1);
    EXPECT_FALSE(hotKeys.isRegistered(kDKey, kOptionShiftCommand));
    EXPECT_EQ(app.permissionCoordinator()->phase().kind, PermissionPhase::Kind::terminating);
}

QPushButton* guideButton(const AppDelegate& app, const char* title) {
    for (auto* button : app.permissionWindow()->findChildren<QPushButton*>())
        if (button->text().toStdString() == title)
            return button;
    return nullptr;
}

TEST_F(AppDelegateTest, PermissionGuideIsOneWindowThatFollowsThePresentation) {
    desktop.setTrusted(false);
    auto& app = launched();
    auto* window = app.permissionWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->width(), PermissionOnboardingWindow::kContentWidth);
    EXPECT_EQ(window->content().title.toStdString(), "Turn On Accessibility Permission");
    const int waitingHeight = window->height();

    app.showGuide();
    EXPECT_EQ(app.permissionWindow(), window);

    // The stalled text is longer, so the window grows, within the screen.
    app.permissionCoordinator()->send(PermissionEvent::of(PermissionEvent::Kind::recheckRequested));
    run(60.0);
    ASSERT_EQ(app.permissionCoordinator()->presentation()->kind, PermissionPresentation::Kind::stalled);
    EXPECT_NE(guideButton(app, "Check Again"), nullptr);
    EXPECT_GT(window->height(), waitingHeight);
    EXPECT_LE(window->height(), window->screen()->availableGeometry().height() - 80);
}

TEST_F(AppDelegateTest, PermissionGuideButtonsReachTheCoordinator) {
    desktop.setTrusted(false);
    auto& app = launched();
    guideButton(app, "Open System Settings")->click();
    EXPECT_EQ(platform.log.count("permission guide: open the Accessibility settings"), 1u);

    guideButton(app, "Quit")->click();
    EXPECT_EQ(quitCount, 1);

    // A later loss builds a new window.
    app.closeGuide();
    EXPECT_EQ(app.permissionWindow(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.updateGuide();
    EXPECT_EQ(app.permissionWindow(), nullptr);
    app.showGuide();
    EXPECT_NE(app.permissionWindow(), nullptr);
    app.closeGuide();
}

} // namespace
} // namespace wrenfold
