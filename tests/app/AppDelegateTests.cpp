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
#include "appearance/VuzeGlassRim.h"
#include "appearance/VuzeTaskbarLiquidGlassBackgroundView.h"
#include "drawer/DrawerCapsuleButton.h"
#include "feedback/DebugConsoleWindow.h"
#include "feedback/FeedbackAssembly.h"
#include "inventory/AppTracker.h"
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
#include "platform/ui/OffscreenRenderer.h"
#include "runtime/AppRuntime.h"
#include "settings/SettingsAssembly.h"
#include "statusmenu/PreferenceSliderMenuItemView.h"
#include "statusmenu/SettingsCoordinator.h"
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
#include "support/PanelCuts.h"
#include "support/SimDesktopTest.h"
#include "windowlift/WindowLiftAssembly.h"
#include "windowlift/WindowLiftAvoidanceController.h"

#include <gtest/gtest.h>
#include <tuple>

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

constexpr std::uint32_t kDKey = 2;
constexpr std::uint32_t kOptionShiftCommand = 0xB00;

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
        const char* home = "/home/me";
    };
    const Case cases[] = {
        {"/Applications/Wrenfold.app", false, AppInstallLocation::applications},
        {"/Applications/../Applications/Wrenfold.app", std::nullopt, AppInstallLocation::applications},
        {"/home/me/Applications/Wrenfold.app", true, AppInstallLocation::applications},
        // A home given with a trailing slash, or a bundle path with one, names the same folders.
        {"/home/me/Applications/Wrenfold.app", true, AppInstallLocation::applications, "/home/me/"},
        {"/home/me/Applications/Wrenfold.app/", true, AppInstallLocation::applications, "/home/me//"},
        {"/home/me/Downloads/Wrenfold.app", false, AppInstallLocation::other, "/home/me/"},
        {"/Applications/AppTranslocation/X/Wrenfold.app", false, AppInstallLocation::appTranslocation},
        {"/Volumes/Disk/Wrenfold.app", true, AppInstallLocation::readOnlyVolume},
        {"/Volumes/Disk/Wrenfold.app", false, AppInstallLocation::other},
        {"/Volumes/Disk/Wrenfold.app", std::nullopt, AppInstallLocation::other},
        {"/ApplicationsX/Wrenfold.app", false, AppInstallLocation::other},
    };
    for (const auto& c : cases) {
        PermissionService service;
        service.readOnlyVolumeCheck = [&c](const std::filesystem::path&) { return c.readOnly; };
        EXPECT_EQ(AppDelegate::decideInstallLocation(c.path, c.home, service), c.expected)
            << c.path << " in " << c.home;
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

TEST_F(AppDelegateTest, DocumentUsageCountsWhileTheTaskbarRunsAndIsSavedAtTermination) {
    recentDocuments.setList("com.example.editor", {"/docs/a.txt"}, platform::Date{1});
    openDesktop();
    auto& app = launched();
    ASSERT_NE(app.chipMenus().documentUsageStore(), nullptr);
    EXPECT_TRUE(app.chipMenus().documentUsageStore()->isStarted());

    // The editor opens another document: counted once its list settles.
    recentDocuments.setList("com.example.editor", {"/docs/b.txt", "/docs/a.txt"}, platform::Date{2});
    run(0.5);
    recentDocuments.setList("com.example.editor", {"/docs/a.txt", "/docs/b.txt"}, platform::Date{3});
    run(0.5);
    const auto& files = app.chipMenus().documentUsageStore()->usage().at("com.example.editor").files;
    EXPECT_EQ(files.at("/docs/a.txt").count, 1u);

    // Termination writes the change of the last second at once.
    app.willTerminate();
    EXPECT_FALSE(app.chipMenus().documentUsageStore()->isStarted());
    EXPECT_TRUE(std::filesystem::exists(app.chipMenus().documentUsageStore()->fileURL()));
}

TEST_F(AppDelegateTest, AChipsContextMenuActsThroughTheRuntimeOnTheRealWindow) {
    recentDocuments.setList("com.example.editor", {"/docs/a.txt"}, platform::Date{1});
    openDesktop();
    auto& app = launched();
    StripHostContext context;
    context.stripSurfaceID = "strip-test";
    auto strip = app.strips().makeStripView(context);
    const auto chipTitled = [&](const std::string& title) {
        strip->rebuild();
        const auto found = std::ranges::find_if(strip->chips(), [&](const StripChip& chip) {
            return chip.window && chip.window->item->title == title;
        });
        EXPECT_NE(found, strip->chips().end()) << title;
        return *found;
    };
    // A window chip's menu has no window list: the chip stands for its window.
    auto chip = chipTitled("Notes");
    auto menu = app.strips().chipMenu(chip);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->titles(),
              (std::vector<std::string>{"Most Used Files", "a.txt", "---", "New Window", "Minimize",
                                        "Hide App", "---", "Keep in Taskbar", "Pin to Left Side of Taskbar",
                                        "---", "Close Window", "Quit App", "Force Quit"}));
    menu->item("Minimize")->invoke();
    run(2.0);
    const auto& snapshot = app.runtime().snapshot();
    const auto number = *snapshot.windows.at(WindowID{chip.window->item->actionWindowID}).windowNumber;
    EXPECT_TRUE(desktop.window(number)->minimized);
    // Built again from the new inventory, the menu offers to restore it.
    EXPECT_NE(app.strips().chipMenu(chipTitled("Notes"))->item("Restore"), nullptr);

    // A messaging application's chip stands for the application: its menu starts with its windows. The
    // browser's only window is its main window.
    app.messagingStore().add("com.example.browser");
    run(1.0);
    strip->rebuild();
    const auto messaging =
        std::ranges::find(strip->chips(), "msg-app-com.example.browser", &StripChip::entryID);
    ASSERT_NE(messaging, strip->chips().end());
    ASSERT_TRUE(messaging->window) << "the chip of its main window";
    const auto titles = app.strips().chipMenu(*messaging)->titles();
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(std::vector(titles.begin(), titles.begin() + 2),
              (std::vector<std::string>{"Start Page", "---"}));

    StripChip launcher;
    launcher.kind = StripChip::Kind::launcher;
    launcher.bundleID = "com.example.stopped";
    EXPECT_EQ(app.strips().chipMenu(launcher)->titles().front(), "Open");
}

// An application that quits takes its windows out of the inventory at once: its quit is a success, and one
// that keeps running past the wait (it ignores the request) is the failure.
TEST_F(AppDelegateTest, QuitAppIsASuccessOnceTheApplicationEnds) {
    const auto editor = launch("com.example.editor");
    open(editor, "Notes");
    const auto stubborn =
        desktop.launchApplication({.bundleIdentifier = "com.example.stubborn", .ignoresTerminate = true});
    open(stubborn, "Unsaved");
    auto& app = launched();
    StripHostContext context;
    context.stripSurfaceID = "strip-test";
    auto strip = app.strips().makeStripView(context);
    const auto quit = [&](const std::string& title) {
        strip->rebuild();
        const auto chip = std::ranges::find_if(
            strip->chips(), [&](const StripChip& c) { return c.window && c.window->item->title == title; });
        ASSERT_NE(chip, strip->chips().end()) << title;
        app.strips().chipMenu(*chip)->item("Quit App")->invoke();
    };
    quit("Notes");
    run(5.0);
    EXPECT_FALSE(desktop.processes().isAlive(editor));
    EXPECT_EQ(logLines("intent-pipeline", "action=quit \u2192 success"), 1u);
    EXPECT_EQ(logLines("intent-pipeline", "action=quit \u2192 failure"), 0u);

    quit("Unsaved");
    run(5.0);
    EXPECT_EQ(logLines("intent-pipeline", "action=quit \u2192 failure"), 1u);
}

TEST_F(AppDelegateTest, AKeptChipsLaunchIsTracedWhenTheLaunchTraceIsOn) {
    platform.environment.set("VUZE_LAUNCH_TRACE", "1");
    install("com.example.mail");
    auto& app = launched();
    app.keptAppStore().add("com.example.mail");
    StripHostContext context;
    context.stripSurfaceID = "strip-test";
    auto strip = app.strips().makeStripView(context);
    strip->rebuild();
    run(0.1);
    const auto chip = std::ranges::find(strip->chips(), "com.example.mail", &StripChip::bundleID);
    ASSERT_NE(chip, strip->chips().end());
    const auto* slot = strip->rowLayout().slot(chip->entryID);
    ASSERT_NE(slot, nullptr);
    const platform::Point centre{slot->frame.origin.x + slot->frame.size.width / 2,
                                 slot->frame.origin.y + slot->frame.size.height / 2};
    strip->pointerMoved(centre);
    strip->pointerPressed(centre);
    strip->pointerReleased(centre);
    run(0.1);
    strip->pointerPressed(centre); // a second click while it launches
    strip->pointerReleased(centre);
    run(1.0);
    // The application quits before it shows a window: the launch is over and the chip stops bouncing.
    const auto running = workspace.runningApplications();
    const auto mail = std::ranges::find(running, std::optional<std::string>("com.example.mail"),
                                        &platform::RunningApplication::bundleIdentifier);
    ASSERT_NE(mail, running.end());
    desktop.quitApplication(mail->pid);
    run(1.0);

    std::vector<std::string> messages;
    const std::string prefix = "[launch] BOUNCE bid=com.example.mail t=";
    for (const auto& line : printed) {
        if (!line.starts_with(prefix))
            continue;
        const auto space = line.find(' ', prefix.size());
        ASSERT_NE(space, std::string::npos) << line;
        // The uptime with three decimals.
        EXPECT_EQ(line.find('.', prefix.size()), space - 4) << line;
        messages.push_back(line.substr(space + 1));
    }
    for (const auto* expected :
         {"appear isLaunching=false", "isHovering=true", "runtime accepted launch", "isLaunching=true",
          "bounce timer started", "bounceUp=true", "bounceUp=false", "tap ignored while launching",
          "isLaunching=false", "bounce timer stopped"}) {
        EXPECT_NE(std::ranges::find(messages, expected), messages.end()) << expected;
    }
}

TEST_F(AppDelegateTest, TheStripsChipPressesReachTheAnimationTraceWhenItsSwitchIsOn) {
    platform.environment.set("VUZE_CHIP_ANIM_TRACE", "1");
    openDesktop();
    auto& app = launched();
    StripHostContext context;
    context.stripSurfaceID = "strip-test";
    auto strip = app.strips().makeStripView(context);
    strip->rebuild();
    const auto chip = std::ranges::find(strip->chips(), StripChip::Kind::window, &StripChip::kind);
    ASSERT_NE(chip, strip->chips().end());
    const auto* slot = strip->rowLayout().slot(chip->entryID);
    ASSERT_NE(slot, nullptr);
    const platform::Point centre{slot->frame.origin.x + slot->frame.size.width / 2,
                                 slot->frame.origin.y + slot->frame.size.height / 2};
    strip->pointerMoved(centre);
    strip->pointerPressed(centre);
    strip->pointerReleased(centre);
    run(1.0);

    std::ifstream in(platform.paths.logs() / platform::kBundleIdentifier / "chip-animation-trace.jsonl");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    for (const auto* event : {"hoverEntered", "tapPressed", "tapReleased"}) {
        EXPECT_NE(text.find(std::string("\"event\":\"") + event + "\""), std::string::npos) << event;
    }
}

TEST_F(AppDelegateTest, BecomingActiveRechecksThePermissionAtOnce) {
    desktop.setTrusted(false);
    openDesktop();
    auto& app = launched();
    ASSERT_FALSE(app.hasStartedApp());

    // No time passes: the grant is seen by the re-check, not by the next poll.
    desktop.setTrusted(true);
    activation.becomeActive();
    EXPECT_TRUE(app.hasStartedApp());
    EXPECT_EQ(desktop.ownActivationPolicy(), platform::ActivationPolicy::accessory);

    // Running, with no episode: nothing to re-check.
    activation.becomeActive();
    EXPECT_TRUE(app.runtime().isStarted());
}

TEST_F(AppDelegateTest, BecomingActiveRefreshesOpenAtLoginFromTheAutostartEntry) {
    auto& app = launched();
    auto& settings = app.settings().settingsCoordinator();
    ASSERT_TRUE(settings.setLaunchAtLogin(true));
    platform.settle();
    ASSERT_EQ(settings.launchAtLoginState(), LaunchAtLoginState::on);
    // Removed outside the application, e.g. by the desktop's own settings.
    std::filesystem::remove(platform.paths.home() / ".config" / "autostart" /
                            "com.ostrel.wrenfold.v2.desktop");
    platform.settle();
    EXPECT_EQ(settings.launchAtLoginState(), LaunchAtLoginState::on);

    activation.becomeActive();
    platform.settle();
    EXPECT_EQ(settings.launchAtLoginState(), LaunchAtLoginState::off);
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

TEST_F(AppDelegateTest, ChipClickThroughTheRuntimeWritesItsClickLatencyLine) {
    platform.environment.set("VUZE_CLICK_TRACE", "1");
    openDesktop();
    auto& app = launched();
    const auto& ordered = app.runtime().snapshot().orderedWindowIDs;
    ASSERT_FALSE(ordered.empty());

    // The call a chip makes when it is clicked: the front window minimizes through the executor.
    app.runtime().performIntent(UserIntentAction::toggle, ordered.front());
    run(2.0);

    std::ifstream file(platform.paths.logs() / platform::kBundleIdentifier / "click-latency.jsonl");
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find(R"("kind":"minimizeWindow")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("success":true)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("execStartMs":)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("handleDetail":)"), std::string::npos) << "the executor's own stage: " << text;
}

TEST_F(AppDelegateTest, RelaunchedApplicationIsKnownByItsNewName) {
    platform::SimDesktop::ApplicationSpec chat;
    chat.bundleIdentifier = "com.tinyspeck.slackmacgap";
    chat.localizedName = "Chatter";
    auto pid = desktop.launchApplication(chat);
    open(pid, "Preferences");
    auto& app = launched();
    EXPECT_EQ(app.appDisplayName("com.tinyspeck.slackmacgap"), "Chatter");
    ASSERT_TRUE(app.messagingStore().bundleIDs().empty()) << "no window titled with its name yet";

    // It quits and comes back under another name, showing its main window titled with that name.
    desktop.quitApplication(pid);
    run(1.0);
    chat.localizedName = "Slack";
    pid = desktop.launchApplication(chat);
    open(pid, "Slack");
    run(3.0);

    EXPECT_EQ(app.appDisplayName("com.tinyspeck.slackmacgap"), "Slack");
    const auto& messaging = app.messagingStore().bundleIDs();
    EXPECT_NE(std::find(messaging.begin(), messaging.end(), "com.tinyspeck.slackmacgap"), messaging.end());
}

TEST_F(AppDelegateTest, AppearanceSettingIsAppliedAtLaunchAndOnEveryChange) {
    const QColor systemWindow = QApplication::palette().color(QPalette::Window);
    platform.defaults.set("com.corvelle.appearance", std::string("dark"));
    auto& app = launched();
    QWidget view;
    EXPECT_EQ(colorScheme(view.palette()), ColorScheme::dark);

    app.settingsStore().setAppearanceMode(AppearanceMode::light);
    QCoreApplication::processEvents();
    EXPECT_EQ(colorScheme(view.palette()), ColorScheme::light);
    app.settingsStore().setAppearanceMode(AppearanceMode::dark);
    EXPECT_EQ(colorScheme(QApplication::palette()), ColorScheme::dark);
    // The system's choice: the platform theme's own colours come back.
    app.settingsStore().setAppearanceMode(AppearanceMode::system);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), systemWindow);
}

// The strip's glass is drawn here, not by the system: its light rim lies over the row, brightening the bar's
// top edge by the top-leading corner.
TEST_F(AppDelegateTest, TheStripLaysTheGlassRimOverItsRow) {
    auto& app = launched();
    // Over the dark material, where the light rim shows.
    app.settingsStore().setAppearanceMode(AppearanceMode::dark);
    ASSERT_FALSE(app.panelCoordinator()->units().empty());
    auto* unit = app.panelCoordinator()->units().front().coordinator.get();
    auto* strip = dynamic_cast<VuzeStripView*>(unit->dockPanel()->content());
    ASSERT_NE(strip, nullptr);
    auto* rim = const_cast<VuzeGlassRim*>(strip->glassRim());
    ASSERT_NE(rim, nullptr);
    const QRect bar = rim->geometry();
    ASSERT_GT(bar.width(), 100);
    const QPoint topEdge(bar.left() + 20, bar.top());
    const QImage withRim = platform::ui::OffscreenRenderer::render(*strip, 1.0);
    rim->hide();
    const QImage without = platform::ui::OffscreenRenderer::render(*strip, 1.0);
    rim->show();
    EXPECT_GT(withRim.pixelColor(topEdge).lightness(), without.pixelColor(topEdge).lightness() + 10);
    app.settingsStore().setAppearanceMode(AppearanceMode::system);
}

// With the appearance following the system, the desktop's theme turning dark and back reaches the strip, the
// glass background's dimming and the capsule while the program runs; a fixed appearance stays as it is.
TEST_F(AppDelegateTest, TheDesktopThemeTurningDarkReachesThePanelsWhileRunning) {
    auto& app = launched();
    ASSERT_EQ(app.settingsStore().appearanceMode(), AppearanceMode::system);
    ASSERT_FALSE(app.panelCoordinator()->units().empty());
    auto* unit = app.panelCoordinator()->units().front().coordinator.get();
    auto* strip = dynamic_cast<VuzeStripView*>(unit->dockPanel()->content());
    auto* capsule = dynamic_cast<DrawerCapsuleButton*>(unit->capsulePanel()->content());
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(capsule, nullptr);
    ASSERT_NE(unit->glassBackgroundView(), nullptr);
    // What each draws in: the strip, the capsule, and the dimming's base (white in light, black in dark).
    const auto schemes = [&] {
        return std::tuple(strip->colorScheme(), capsule->colorScheme(),
                          unit->glassBackgroundView()->dimmingLayer().colour.red() == 0 ? ColorScheme::dark
                                                                                        : ColorScheme::light);
    };
    ASSERT_EQ(schemes(), std::tuple(ColorScheme::light, ColorScheme::light, ColorScheme::light));

    desktopAppearance.setColorScheme(platform::DesktopColorScheme::dark);
    EXPECT_EQ(colorScheme(QApplication::palette()), ColorScheme::dark);
    EXPECT_EQ(schemes(), std::tuple(ColorScheme::dark, ColorScheme::dark, ColorScheme::dark));

    desktopAppearance.setColorScheme(platform::DesktopColorScheme::light);
    EXPECT_EQ(schemes(), std::tuple(ColorScheme::light, ColorScheme::light, ColorScheme::light));

    // A fixed appearance does not follow the desktop.
    app.settingsStore().setAppearanceMode(AppearanceMode::light);
    desktopAppearance.setColorScheme(platform::DesktopColorScheme::dark);
    EXPECT_EQ(schemes(), std::tuple(ColorScheme::light, ColorScheme::light, ColorScheme::light));
    // Back to the system's choice, now dark.
    app.settingsStore().setAppearanceMode(AppearanceMode::system);
    EXPECT_EQ(schemes(), std::tuple(ColorScheme::dark, ColorScheme::dark, ColorScheme::dark));

    desktopAppearance.setColorScheme(platform::DesktopColorScheme::noPreference);
    EXPECT_EQ(schemes(), std::tuple(ColorScheme::light, ColorScheme::light, ColorScheme::light));
}

TEST_F(AppDelegateTest, ThePeriodicPassCapturesOffTheMainThreadAndFinishesOnALaterTurn) {
    const auto editor = launch("com.example.editor");
    open(editor, "Notes");
    desktop.activateApplication(editor);
    const auto browser = launch("com.example.browser");
    open(browser, "Start Page");
    auto& app = launched();
    ASSERT_EQ(app.runtime().snapshot().windows.size(), 2u);
    // Only the pass can notice this window.
    desktop.dropNotifications({.pid = browser});
    open(browser, "Downloads");

    // Main-thread turns only, up to the pass's tick: its window list waits on a queue.
    auto& tracker = app.runtime().tracker();
    for (int step = 0; step < 200 && !tracker.isPeriodicPassCapturing(); ++step)
        platform.scheduler.advance(0.05);
    ASSERT_TRUE(tracker.isPeriodicPassCapturing());
    platform.scheduler.runDue();
    EXPECT_EQ(app.runtime().snapshot().windows.size(), 2u);

    run(0.5);
    EXPECT_FALSE(tracker.isPeriodicPassCapturing());
    EXPECT_EQ(app.runtime().snapshot().windows.size(), 3u);
}

TEST_F(AppDelegateTest, LaunchMakesStandardOutputLineBuffered) {
    // Fully buffered, as standard output is when it is a pipe or a file.
    std::fflush(stdout);
    std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
    ASSERT_EQ(__flbf(stdout), 0);
    launched();
    EXPECT_NE(__flbf(stdout), 0);
}

TEST_F(AppDelegateTest, SavedStripOrderSurvivesAWallClockStep) {
    const auto boot = desktop.processes().bootTime();
    ASSERT_TRUE(boot.has_value());
    platform.defaults.set("stripLiveOrder", platform::PropertyArray{"cgw-1", "cgw-2"});
    platform.defaults.set("stripLiveOrderBootTime", *boot);
    // The machine slept for an hour: the wall clock moved, the uptime did not.
    platform.clock.stepDate(3600.0);
    auto& app = launched();
    EXPECT_EQ(app.stripOrderStore().liveOrder(), (std::vector<std::string>{"cgw-1", "cgw-2"}));
}

TEST_F(AppDelegateTest, RelaunchOpensANewInstanceBesideTheRunningCopy) {
    platform::SimDesktop::InstalledApplication self;
    self.bundleURL = bundlePath;
    self.application.bundleIdentifier = std::string(platform::kBundleIdentifier);
    desktop.installApplication(self);
    auto& app = launched();
    platform::SimDesktop::ApplicationSpec running = self.application;
    running.bundleURL = bundlePath;
    desktop.launchApplication(running);

    std::optional<PermissionEffectHandler::LaunchResult> result;
    app.launchNewInstance(PermissionEpisode{1}, [&](PermissionEffectHandler::LaunchResult launched) {
        result = std::move(launched);
    });
    run(1.0);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->has_value());
    EXPECT_EQ(workspace.runningApplications(platform::kBundleIdentifier).size(), 2u);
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

TEST_F(AppDelegateTest, PermissionGuideDrawsItsSymbolInTheAccentColour) {
    desktop.setTrusted(false);
    auto& app = launched();
    auto* icon = app.permissionWindow()->findChild<QWidget*>(QStringLiteral("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->size(), QSize(34, 34));

    // Drawn from the symbol font, tinted with the accent colour: no pixel of text colour, many of the accent.
    const QImage image = icon->grab().toImage();
    const QColor accent = icon->palette().color(QPalette::Highlight);
    const QColor text = icon->palette().color(QPalette::WindowText);
    int accentPixels = 0;
    int textPixels = 0;
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <
               60;
    };
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            accentPixels += near(pixel, accent) ? 1 : 0;
            textPixels += near(pixel, text) ? 1 : 0;
        }
    }
    EXPECT_GT(accentPixels, 100);
    EXPECT_EQ(textPixels, 0);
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

TEST_F(AppDelegateTest, StartShowsTheTaskbarPanelsAndSuspensionTakesThemAway) {
    openDesktop();
    auto& app = launched();
    ASSERT_NE(app.panelCoordinator(), nullptr);
    const auto& units = app.panelCoordinator()->units();
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(logLines("taskbar-screens", "units rebuilt reason=start count=1"), 1u);
    const PanelCoordinator& unit = *units.front().coordinator;
    ASSERT_EQ(unit.taskbarPanels().size(), 3u);
    for (const TaskbarPanel* panel : unit.taskbarPanels())
        EXPECT_TRUE(panel->isVisible());
    // The strip's band sits 8 pt above the bottom of the 1440 × 900 display.
    EXPECT_EQ(unit.glassBackgroundPanel()->frame().minY(), 8);
    EXPECT_EQ(unit.glassBackgroundPanel()->geometry().bottom() + 1, 900 - 8);
    // They are docks, and the strip keeps the display's width free up to its band's top (window-server
    // coordinates).
    for (const TaskbarPanel* panel : unit.taskbarPanels())
        EXPECT_EQ(windowRoles.role(panel->windowNumber()), platform::PanelWindowRole::dock);
    const auto bandOf = [&](double height) {
        return std::map<platform::WindowNumber, platform::Rect>{
            {unit.dockPanel()->windowNumber(), platform::Rect(0, 900 - 8 - height, 1440, 8 + height)}};
    };
    EXPECT_EQ(windowRoles.reservedBands(), bandOf(54));

    // Growing the strip's height in the settings moves the panels, and the band, with it.
    app.settingsStore().setVuzePanelHeight(VuzePanelHeight{70});
    run(0.5);
    EXPECT_EQ(unit.dockPanel()->frame().height(), 110);
    EXPECT_EQ(windowRoles.reservedBands(), bandOf(70));

    // Without a strip nothing stays reserved.
    app.suspendPanelsAndStores();
    EXPECT_TRUE(app.panelCoordinator()->isSuspended());
    EXPECT_TRUE(app.panelCoordinator()->units().empty());
    EXPECT_TRUE(windowRoles.reservedBands().empty());
}

TEST_F(AppDelegateTest, OnADisplayWithoutTranslucencyThePanelsAreCutToWhatTheyDraw) {
    openDesktop();
    auto& app = launched();
    for (const TaskbarPanel* panel : app.panelCoordinator()->units().front().coordinator->taskbarPanels())
        EXPECT_EQ(windowRoles.cut(panel->windowNumber()), std::nullopt);
    // The compositing manager stops: transparent pixels would show black around the strip and capsule.
    windowRoles.setShowsTranslucency(false);
    const PanelCoordinator& unit = *app.panelCoordinator()->units().front().coordinator;
    const auto shown = [&](const TaskbarPanel& panel) {
        return testing::shownRegion(windowRoles, panel.windowNumber()).value_or(QRegion());
    };
    for (const TaskbarPanel* panel : {unit.dockPanel(), unit.capsulePanel()}) {
        SCOPED_TRACE(panel->objectName().toStdString());
        const QRegion region = shown(*panel);
        // The margins around the glass and the capsule are transparent, their middles drawn.
        EXPECT_FALSE(region.contains(QPoint(1, 1)));
        EXPECT_FALSE(region.contains(QPoint(panel->width() - 2, panel->height() - 2)));
        EXPECT_TRUE(region.contains(panel->rect().center()));
    }
    // The glass band under the strip draws nothing that opaque.
    EXPECT_FALSE(shown(*unit.glassBackgroundPanel()).contains(unit.glassBackgroundPanel()->rect().center()));

    // One starting makes every panel whole again.
    windowRoles.setShowsTranslucency(true);
    for (const TaskbarPanel* panel : unit.taskbarPanels())
        EXPECT_EQ(windowRoles.cut(panel->windowNumber()), std::nullopt);
}

// ---- Window lift in the running taskbar

// A window filling the main display's visible frame, and where window lift puts its bottom (the default strip
// is 54 points tall).
const platform::Rect kZoomed(0, 25, 1440, 875);
const platform::Rect kLifted(0, 25, 1440, 811);

struct AppDelegateWindowLiftTest : AppDelegateTest {
    platform::Pid editor = launch("com.example.editor");
    platform::WindowNumber window = open(editor, "Notes", kZoomed);

    AppDelegate& liftedLaunch() {
        desktop.activateApplication(editor);
        auto& app = launched();
        EXPECT_TRUE(isLifted());
        return app;
    }
    bool isLifted() const { return WindowLiftAvoidance::framesMatch(frame(), kLifted, 2); }
    platform::Rect frame() const { return desktop.window(window)->frame; }
};

TEST_F(AppDelegateWindowLiftTest, AFirstRunLiftsTheZoomedWindowAndQuittingWaitsUntilItIsBack) {
    auto& app = liftedLaunch();
    ASSERT_NE(app.windowLift().controller(), nullptr);
    EXPECT_TRUE(app.settingsStore().windowLiftEnabled()); // seeded on at the first run

    // The quit is held while the window goes back; a second request changes nothing.
    app.requestTermination();
    app.requestTermination();
    EXPECT_EQ(quitCount, 0);
    run(1.0);
    EXPECT_EQ(frame(), kZoomed);
    EXPECT_EQ(quitCount, 1);
}

TEST_F(AppDelegateWindowLiftTest, ThePollsReadADesktopThatAnswersFromMemoryOnTheMainThread) {
    liftedLaunch();
    run(10.0);
    const auto eventReads =
        platform.queues.queue(std::string(platform::kBundleIdentifier) + ".app-tracker.event-read");
    const auto liftScans = platform.queues.queue(std::string(platform::kSubsystem) + ".window-lift-scan");
    ASSERT_TRUE(eventReads && liftScans);
    const auto windowListReads = [&] {
        return desktop.messageCount(editor, platform::SimDesktop::AXCall::copyAttributeValue,
                                    platform::ax::kWindows);
    };

    // Time and the main thread's turns only, no queue runs: the frontmost polls still read the application
    // (only a capture of the whole window list, when the last is 2 s old, waits for the read queue) and the
    // lift's scans leave nothing on their queue.
    auto before = windowListReads();
    platform.scheduler.advance(1.0);
    EXPECT_GE(windowListReads(), before + 2);
    EXPECT_EQ(liftScans->pendingCount(), 0u);
    EXPECT_TRUE(isLifted());

    // An application that takes its time to answer is read on a worker.
    run(1.0);
    desktop.setLatency(editor, 0.02);
    before = windowListReads();
    platform.scheduler.advance(0.5);
    EXPECT_EQ(windowListReads(), before);
    EXPECT_GE(eventReads->pendingCount(), 1u);
    run(1.0);
    EXPECT_GT(windowListReads(), before);
}

TEST_F(AppDelegateWindowLiftTest, ADoubleClickThatZoomsALiftedWindowBackRestoresTheUsersFrame) {
    const platform::Rect user(100, 100, 800, 600);
    desktop.setFrame(window, user);
    desktop.activateApplication(editor);
    launched();
    run(2.5); // the user's frame holds still long enough to be remembered
    desktop.setFrame(window, kZoomed);
    run(2.0);
    ASSERT_TRUE(isLifted());

    // A double-click in the lifted window's title band, and the application zooms it back.
    pointerState.click({700, 860}, 2);
    run(0.1);
    desktop.setFrame(window, kZoomed);
    run(1.5);
    EXPECT_TRUE(WindowLiftAvoidance::framesMatch(frame(), user, 2));
    run(2.0);
    EXPECT_TRUE(WindowLiftAvoidance::framesMatch(frame(), user, 2));
}

TEST_F(AppDelegateWindowLiftTest, QuittingWithoutThePermissionIsNotHeld) {
    auto& app = liftedLaunch();
    desktop.setTrusted(false);
    app.requestTermination();
    EXPECT_EQ(quitCount, 1);
}

TEST_F(AppDelegateWindowLiftTest, TheSettingStopsAndStartsWindowLift) {
    auto& app = liftedLaunch();
    app.settingsStore().setWindowLiftEnabled(false);
    run(1.0);
    EXPECT_EQ(frame(), kZoomed);
    EXPECT_FALSE(app.windowLift().controller()->isEnabled());

    app.settingsStore().setWindowLiftEnabled(true);
    run(2.0);
    EXPECT_TRUE(isLifted());
}

TEST_F(AppDelegateWindowLiftTest, PermissionEffectsFreezeAndPutBackLiftedWindows) {
    auto& app = liftedLaunch();
    app.freezeLift();
    EXPECT_TRUE(app.windowLift().controller()->isPermissionFrozen());
    app.unfreezeLift();
    run(1.0);
    EXPECT_TRUE(app.windowLift().controller()->isEnabled());

    app.freezeLift();
    bool restored = false;
    app.restoreLiftedWindows(1, [&] { restored = true; });
    run(1.0);
    EXPECT_TRUE(restored);
    EXPECT_EQ(frame(), kZoomed);
    // Window lift is dropped: the recovered permission relaunches the application.
    EXPECT_EQ(app.windowLift().controller(), nullptr);
    app.requestTermination();
    EXPECT_EQ(quitCount, 1);
}

// The allocator keeps freed pages for the periodic passes; what a burst of window changes freed goes back
// once the window list has been quiet for a while, and nothing more happens at rest.
TEST_F(AppDelegateTest, FreedPagesGoBackOnceTheWindowListIsQuietAfterChanges) {
    openDesktop();
    auto& app = launched();
    run(60.0);
    const int atStart = allocatorPages.returns; // start-up's own publications

    open(launch("com.example.sketcher"), "Sketch");
    run(5.0);
    EXPECT_EQ(allocatorPages.returns, atStart);
    // The strip's rebuilds keep spares until then, and let them go first, so they go back with the rest.
    auto* strip = dynamic_cast<VuzeStripView*>(
        app.panelCoordinator()->units().front().coordinator->dockPanel()->content());
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->holdsSpares());
    run(25.0);
    EXPECT_EQ(allocatorPages.returns, atStart + 1);
    EXPECT_FALSE(strip->holdsSpares());
    run(120.0);
    EXPECT_EQ(allocatorPages.returns, atStart + 1);
}

// At rest the polls (the frontmost poll twice a second, window lift's scan every second, the 5 s pass) hand
// back the window list they had while the window server says nothing changed; a change after the rest is
// still seen.
TEST_F(AppDelegateTest, APeriodAtRestListsEachWindowListOnceAndAChangeAfterItIsStillSeen) {
    openDesktop();
    auto& app = launched();
    const auto editor = *workspace.frontmostApplication();
    const auto notes = desktop.windowOrder().front();
    run(10.0);
    const auto titled = [&](std::string_view title) {
        return std::ranges::find_if(app.runtime().snapshot().windows, [&](const auto& entry) {
                   return entry.second.title == title;
               }) != app.runtime().snapshot().windows.end();
    };

    // Forty frontmost polls, twenty lift scans and four passes: each of the three lists they keep (the
    // tracker's capture and its on-screen numbers, window lift's on-screen windows) is listed once, after the
    // retitle.
    desktop.setTitle(notes, "Notes, renamed");
    const auto listed = desktop.windowListCaptureCount();
    run(20.0);
    EXPECT_EQ(desktop.windowListCaptureCount(), listed + 3);
    EXPECT_TRUE(titled("Notes, renamed"));

    // After the rest: a retitle, a move and a new window all reach the snapshot.
    desktop.setTitle(notes, "Notes, again");
    run(2.0);
    EXPECT_TRUE(titled("Notes, again"));
    desktop.setFrame(notes, platform::Rect(200, 150, 640, 480));
    run(2.0);
    const auto& windows = app.runtime().snapshot().windows;
    const auto moved =
        std::ranges::find_if(windows, [&](const auto& entry) { return entry.second.windowNumber == notes; });
    ASSERT_NE(moved, windows.end());
    EXPECT_EQ(moved->second.bounds->size, platform::Size(640, 480));
    open(editor.pid, "Later");
    run(2.0);
    EXPECT_TRUE(titled("Later"));
}

// Where every answer is in memory, a period at rest runs its polls without a queue worker (on the host, each
// block a queue runs wakes a worker): the frontmost and badge polls, window lift's scan, the 5 s pass and the
// permission watchdog read on their own turns and still publish what changed. A frontmost application that
// answers late is still read on a worker.
TEST_F(AppDelegateTest, APeriodAtRestRunsNoQueueWorkUnlessAnApplicationKeepsItsReadWaiting) {
    openDesktop();
    const auto editor = *workspace.frontmostApplication();
    const auto notes = open(editor.pid, "Notes, later");
    // A messaging application whose badge the Vuze shows, so the badge poll runs.
    const std::string chatID = "com.tencent.xinWeChat";
    install(chatID);
    platform::SimDesktop::ApplicationSpec chat;
    chat.bundleIdentifier = chatID;
    chat.localizedName = "WeChat";
    chat.bundleURL = bundleURL(chatID);
    open(desktop.launchApplication(chat), "WeChat");
    platform::SimDesktop::ApplicationSpec vuzeSpec;
    vuzeSpec.bundleIdentifier = "com.apple.vuze";
    vuzeSpec.activationPolicy = platform::ActivationPolicy::accessory;
    const auto vuze = desktop.launchApplication(vuzeSpec);
    const auto item = desktop.addElement(
        vuze, {{"AXURL", platform::AXUrl{"file://" + bundleURL(chatID) + "/"}}, {"AXStatusLabel", "2"}});
    desktop.setApplicationChildren(
        vuze, {desktop.addElement(vuze, {{"AXChildren", platform::AXValue::elements({item})}})});
    auto& app = launched();
    run(10.0);
    ASSERT_EQ(app.badgeStore().badgesByBundleID(), (BadgeMap{{chatID, "2"}}));
    const auto titled = [&](std::string_view title) {
        return std::ranges::any_of(app.runtime().snapshot().windows,
                                   [&](const auto& entry) { return entry.second.title == title; });
    };

    // A retitle lists the windows anew, once.
    desktop.setTitle(notes, "Notes, renamed");
    run(2.0);
    EXPECT_TRUE(titled("Notes, renamed"));

    // Twenty seconds at rest: the badge poll reads the badge every 0.5 s, and nothing runs on a queue.
    const auto badgeReads = [&] {
        return desktop.messageCount(vuze, platform::SimDesktop::AXCall::copyAttributeValue, "AXStatusLabel");
    };
    const auto readsBefore = badgeReads();
    EXPECT_EQ(run(20.0), 0u);
    EXPECT_EQ(badgeReads() - readsBefore, 40u);
    // A change only the badge poll can notice is still published.
    desktop.setElementAttribute(item, "AXStatusLabel", platform::AXValue("5"));
    run(1.0);
    EXPECT_EQ(app.badgeStore().badgesByBundleID(), (BadgeMap{{chatID, "5"}}));

    desktop.setLatency(editor.pid, 0.02);
    desktop.setTitle(notes, "Notes, again");
    EXPECT_GT(run(2.0), 0u);
    EXPECT_TRUE(titled("Notes, again"));
}

// Whether the strip was drawn before the runtime's first publication reached it: on an X server the panels
// are painted as they are shown, before the event loop runs the runtime's first turn.
struct StripFirstFrameTest : AppDelegateTest, ::testing::WithParamInterface<bool> {};

TEST_P(StripFirstFrameTest, WindowsOfTheFirstPublicationShowInPlace) {
    const auto editor = launch("com.example.editor");
    open(editor, "Notes");
    open(editor, "Draft");
    auto& app = makeDelegate();
    app.finishLaunching();
    auto* strip = dynamic_cast<VuzeStripView*>(
        app.panelCoordinator()->units().front().coordinator->dockPanel()->content());
    ASSERT_NE(strip, nullptr);
    if (GetParam())
        strip->grab();
    platform.settle();
    // The windows reach the strip a turn after it was made, and no frame showed them before: no chip fades
    // in.
    std::set<std::string> windowChips;
    for (const auto& chip : strip->chips()) {
        if (chip.kind != StripChip::Kind::window)
            continue;
        windowChips.insert(chip.entryID);
        EXPECT_EQ(strip->chipMotion(chip.entryID).opacity, 1) << chip.entryID;
    }
    EXPECT_EQ(windowChips.size(), 2u);

    // Once drawn with them, a new window's chip fades in.
    strip->grab();
    open(editor, "Later");
    run(0.15);
    const auto arrived = std::ranges::find_if(strip->chips(), [&](const StripChip& chip) {
        return chip.kind == StripChip::Kind::window && !windowChips.contains(chip.entryID);
    });
    ASSERT_NE(arrived, strip->chips().end());
    EXPECT_LT(strip->chipMotion(arrived->entryID).opacity, 1);
}

INSTANTIATE_TEST_SUITE_P(DrawnBeforeThePublication, StripFirstFrameTest, ::testing::Bool());

} // namespace

} // namespace wrenfold
