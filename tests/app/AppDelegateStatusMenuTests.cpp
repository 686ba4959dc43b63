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
#include "feedback/DebugConsoleWindow.h"
#include "feedback/FeedbackAssembly.h"
#include "panels/PanelCoordinator.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Environment.h"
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
#include "platform/ui/UiFont.h"
#include "runtime/AppRuntime.h"
#include "settings/SettingsAssembly.h"
#include "statusmenu/PreferenceSliderMenuItemView.h"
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
#include "support/SimDesktopTest.h"
#include "windowlift/WindowLiftAssembly.h"
#include "windowlift/WindowLiftAvoidanceController.h"

#include <gtest/gtest.h>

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

// ---- The status menu

// The visible QActions of a menu by their text, submenus included.
QAction* findAction(QMenu& menu, const QString& text) {
    for (auto* action : menu.actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (auto* found = findAction(*action->menu(), text))
                return found;
    }
    return nullptr;
}

TEST_F(AppDelegateTest, TheStatusItemWaitsForTheStripsFirstFrame) {
    auto& app = makeDelegate();
    app.finishLaunching();
    platform.settle();
    // The launch and the loop's next turns leave the status item, and the question of a tray, for later.
    EXPECT_EQ(app.statusMenu().statusMenuView(), nullptr);
    EXPECT_EQ(trayChecks, 0);

    auto* strip = dynamic_cast<VuzeStripView*>(
        app.panelCoordinator()->units().front().coordinator->dockPanel()->content());
    ASSERT_NE(strip, nullptr);
    strip->grab();
    platform.settle();
    ASSERT_NE(app.statusMenu().statusMenuView(), nullptr);
    EXPECT_EQ(trayChecks, 1);
    // A later frame makes nothing again.
    strip->grab();
    run(2.0);
    EXPECT_EQ(trayChecks, 1);
}

TEST_F(AppDelegateTest, AStripThatNeverDrawsGetsTheStatusItemASecondAfterLaunch) {
    auto& app = makeDelegate();
    app.finishLaunching();
    run(0.9);
    EXPECT_EQ(app.statusMenu().statusMenuView(), nullptr);
    run(0.2);
    EXPECT_NE(app.statusMenu().statusMenuView(), nullptr);
}

TEST_F(AppDelegateTest, LaunchBuildsTheStatusMenuWhoseItemsReachTheStore) {
    auto& app = launched();
    ASSERT_NE(app.statusMenu().statusMenuView(), nullptr);
    // No tray host on the offscreen platform: said once, and the menu still exists for the taskbar.
    EXPECT_EQ(logLines("status-menu", "no system tray"), 1u);

    // The developer actions export the runtime's debug snapshot and open the debug console.
    app.statusMenu().statusMenuController().exportDebugSnapshot();
    platform.settle();
    EXPECT_EQ(platform.log.count("exported debug snapshot"), 1u);
    app.statusMenu().statusMenuController().showDebugConsole();
    ASSERT_NE(app.feedback().debugWindow(), nullptr);
    EXPECT_TRUE(app.feedback().debugWindow()->isVisible());

    // The wake-delay rows are announced under the menu's own titles.
    EXPECT_TRUE(app.statusMenu().statusMenuView()->edgeSlider().accessibleName().startsWith(
        u"Corvelle wake delay，"));
    EXPECT_TRUE(app.statusMenu().statusMenuView()->nativeVuzeSlider().accessibleName().startsWith(
        u"Vuze wake delay，"));

    auto& menu = app.statusMenu().statusMenuView()->menu();
    Q_EMIT menu.aboutToShow();
    auto* trash = findAction(menu, QStringLiteral("Show Trash"));
    ASSERT_NE(trash, nullptr);
    const bool before = app.settingsStore().showTrash();
    trash->trigger();
    EXPECT_EQ(app.settingsStore().showTrash(), !before);
    // The menu follows: the rebuilt row carries the new check mark.
    EXPECT_EQ(findAction(menu, QStringLiteral("Show Trash"))->isChecked(), !before);
    Q_EMIT menu.aboutToHide();
}

TEST_F(AppDelegateTest, TheStatusMenusDisplaySectionFollowsDisplaysConnectedWhileItRuns) {
    auto& app = launched();
    const auto displayOptions = [&app] {
        std::vector<std::string> identifiers;
        const auto model = app.statusMenu().statusMenuController().model();
        const auto* section = model.row(StatusMenuItem::taskbarScreen);
        for (const auto& row : section ? section->children : std::vector<StatusMenuRow>{})
            if (row.representedObject.starts_with("screen:"))
                identifiers.push_back(row.representedObject);
        return identifiers;
    };
    const auto before = displayOptions();
    desktop.addDisplay({.uuid = "B", .frame = platform::Rect(1440, 0, 1440, 900)});
    desktop.addDisplay({.uuid = "C", .frame = platform::Rect(2880, 0, 1440, 900)});
    run(0.5);
    const auto after = displayOptions();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_LE(before.size(), 1u);
    EXPECT_EQ(std::vector(after.begin() + 1, after.end()),
              (std::vector<std::string>{"screen:B", "screen:C"}));
    EXPECT_TRUE(
        app.statusMenu().statusMenuController().model().row(StatusMenuItem::taskbarScreen)->isVisible);
}

TEST_F(AppDelegateTest, TaskbarPopsTheStatusMenuUpAndItsVuzeRowWritesTheSimulatedVuze) {
    openDesktop();
    auto& app = launched();
    auto& vuze = app.settings().nativeVuze();
    vuze.setValue("autohide", true);
    vuze.setValue("autohide-delay", 1.0);

    app.statusMenu().presentTaskbarMenu(QPoint(100, 100));
    auto& controller = app.statusMenu().statusMenuController();
    EXPECT_TRUE(app.statusMenu().statusMenuView()->menu().isVisible());
    EXPECT_TRUE(controller.isMenuOpen());
    EXPECT_TRUE(controller.isPresentedFromTaskbar);

    controller.nativeVuzeSliderChanged(31);
    controller.applyNativeVuze();
    run(0.5);
    EXPECT_FALSE(app.statusMenu().statusMenuView()->menu().isVisible());
    EXPECT_EQ(vuze.value("autohide-delay"), platform::PropertyValue(999.0));
    EXPECT_EQ(app.settingsStore().nativeVuzeAutoHideDelay(), 999);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(AppDelegateTest, OpenAtLoginFromTheStatusMenuWritesTheAutostartEntry) {
    // A session whose config home is moved reads its autostart entries from there.
    const auto configHome = platform.paths.home() / "xdg-config";
    platform.paths = platform::Paths::fromEnvironment(platform::Environment(
        {{"HOME", platform.paths.home().string()}, {"XDG_CONFIG_HOME", configHome.string()}}));
    auto& app = launched();
    auto& menu = app.statusMenu().statusMenuView()->menu();
    Q_EMIT menu.aboutToShow();
    run(0.5);
    findAction(menu, QStringLiteral("Open at Login"))->trigger();
    const auto entry = configHome / "autostart" / "com.ostrel.wrenfold.v2.desktop";
    EXPECT_TRUE(std::filesystem::exists(entry));
    EXPECT_TRUE(app.settingsStore().launchAtLogin());
    EXPECT_TRUE(findAction(menu, QStringLiteral("Open at Login"))->isChecked());
    Q_EMIT menu.aboutToHide();
}

TEST_F(AppDelegateTest, WelcomeGuideIsOfferedOnceWhileTheVuzeIsAlwaysShown) {
    auto& app = launched();
    ASSERT_NE(app.statusMenu().welcomeWindow(), nullptr); // the simulated Vuze starts without auto-hide
    EXPECT_FALSE(app.settingsStore().hasSeenWelcome());
    app.statusMenu().showWelcomeWindow(); // a second request brings the same window
    auto* window = app.statusMenu().welcomeWindow();
    // The guide's text is in the bundled family too, so the system's copy of it is not loaded beside it.
    EXPECT_EQ(window->guide().dismissButton().font().family().toStdString(),
              platform::ui::UiFont::family().toStdString());

    window->guide().dismissButton().click();
    EXPECT_EQ(app.statusMenu().welcomeWindow(), nullptr);
    EXPECT_TRUE(app.settingsStore().hasSeenWelcome());
    EXPECT_TRUE(app.settings().nativeVuze().commands().empty());
    app.statusMenu().showWelcomeIfNeeded();
    run(0.5);
    EXPECT_EQ(app.statusMenu().welcomeWindow(), nullptr);
}

// An X11 session has no native Vuze: no guide about its settings, and no menu row acting on it.
TEST_F(AppDelegateTest, WithoutTheNativeVuzeNoGuideOrMenuRowActsOnIt) {
    hasNativeVuze = false;
    auto& app = launched();
    EXPECT_EQ(app.statusMenu().welcomeWindow(), nullptr);
    EXPECT_FALSE(app.settingsStore().hasSeenWelcome()); // unreadable: not recorded as seen
    EXPECT_TRUE(app.settings().nativeVuze().commands().empty());

    const auto model = app.statusMenu().statusMenuController().model();
    for (const auto item : {StatusMenuItem::nativeVuzeSection, StatusMenuItem::nativeVuzeSlider,
                            StatusMenuItem::nativeVuzeApply, StatusMenuItem::openNativeVuzeSettings}) {
        const auto* row = model.row(item);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->isVisible) << static_cast<int>(item);
    }
    auto& menu = app.statusMenu().statusMenuView()->menu();
    Q_EMIT menu.aboutToShow();
    run(0.5);
    const auto* settingsRow = findAction(menu, QStringLiteral("Vuze Settings…"));
    EXPECT_TRUE(settingsRow == nullptr || !settingsRow->isVisible());
    Q_EMIT menu.aboutToHide();
    EXPECT_TRUE(alerts.empty());
}

TEST_F(AppDelegateTest, WelcomeGuideIsSkippedWhenTheVuzeAlreadyAutoHides) {
    auto& app = make();
    app.settings().settingsCoordinator();
    app.settings().nativeVuze().setValue("autohide", true);
    app.finishLaunching();
    run(5.0);
    EXPECT_EQ(app.statusMenu().welcomeWindow(), nullptr);
    EXPECT_TRUE(app.settingsStore().hasSeenWelcome());
}

TEST_F(AppDelegateTest, ApplyingTheWelcomeGuideWritesTheVuzeAndAFailureShowsOneAlert) {
    auto& app = launched();
    ASSERT_NE(app.statusMenu().welcomeWindow(), nullptr);
    app.statusMenu().welcomeWindow()->guide().applyButton().click();
    run(0.5);
    EXPECT_EQ(app.statusMenu().welcomeWindow(), nullptr);
    EXPECT_EQ(app.settings().nativeVuze().commands().size(), 5u);
    EXPECT_EQ(app.settings().nativeVuze().value("autohide-delay"), platform::PropertyValue(999.0));
    EXPECT_EQ(app.settingsStore().nativeVuzeAutoHideDelay(), 999);

    // Shown again from the settings, with only the scale effect chosen, and the write fails.
    app.statusMenu().showWelcomeWindow();
    app.settings().nativeVuze().failCommand(0, 1);
    app.statusMenu().welcomeWindow()->guide().setSelection({false, true, false});
    app.statusMenu().welcomeWindow()->guide().applyButton().click();
    run(0.5);
    EXPECT_EQ(alerts, std::vector<std::string>{
                          "Couldn’t Change Vuze Settings: /usr/bin/defaults failed (status code 1)."});
    EXPECT_EQ(app.settings().nativeVuze().commands().back().arguments[2], "mineffect");
}

TEST_F(AppDelegateTest, ScrollReverserFollowsItsSettingAndStopsAtTermination) {
    auto& app = launched();
    EXPECT_EQ(app.statusMenu().scrollReverser(), nullptr); // off by default

    app.settingsStore().setScrollReverserEnabled(true);
    ASSERT_NE(app.statusMenu().scrollReverser(), nullptr);
    EXPECT_EQ(eventTaps.scroll({false, 3, 0, 0, 0, 0, 0}).deltaAxis1, -3);

    app.settingsStore().setScrollReverserEnabled(false);
    EXPECT_EQ(app.statusMenu().scrollReverser(), nullptr);
    EXPECT_EQ(eventTaps.liveTaps(), 0u);

    app.settingsStore().setScrollReverserEnabled(true);
    app.willTerminate();
    EXPECT_EQ(eventTaps.liveTaps(), 0u);
}

TEST_F(AppDelegateTest, LaunchStartsTheUpdateWrapperAndAPendingUpdateShowsInTheStatusMenu) {
    auto& app = launched();
    ASSERT_TRUE(updateFramework.isStarted());
    updateFramework.publish({{"2.0"}});
    updateFramework.checkInBackground();

    auto& menu = app.statusMenu().statusMenuView()->menu();
    Q_EMIT menu.aboutToShow();
    auto* row = findAction(menu, QStringLiteral("Install 2.0…"));
    ASSERT_NE(row, nullptr);
    row->trigger(); // the user's own check shows the framework's interface again
    EXPECT_EQ(updateFramework.events(), (std::vector<std::string>{"shown 2.0", "shown 2.0"}));
}

} // namespace
} // namespace wrenfold
