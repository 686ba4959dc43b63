#include "app/PermissionOnboardingWindow.h"
#include "app/SettingsOpeningDecision.h"
#include "model/StripProjectionRegistry.h"
#include "platform/sim/SimNativeVuze.h"
#include "settings/GeneralTabView.h"
#include "settings/SettingsAssembly.h"
#include "settings/SettingsContentView.h"
#include "settings/SettingsSwitch.h"
#include "settings/SettingsWindow.h"
#include "settings/SettingsWindowController.h"
#include "statusmenu/SettingsCoordinator.h"
#include "statusmenu/StatusMenuAssembly.h"
#include "statusmenu/StatusMenuView.h"
#include "stores/AppSettingsStore.h"
#include "support/DelegateDesktopTest.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

struct SettingsWindowDelegateTest : testing::DelegateDesktopTest {
    // Whether some live strip marks an active window with the bar.
    static bool stripMarksTheActiveWindow() {
        for (const auto& [surface, record] : StripProjectionRegistry::shared().snapshotRecords()) {
            if (!record.projection.frontWindowChipIDs.empty())
                return true;
        }
        return false;
    }
};

QAction* findAction(QMenu& menu, const QString& text) {
    for (auto* action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Chooses "Settings…" in the status menu; false when the menu has no such item.
bool chooseSettings(AppDelegate& app) {
    auto& menu = app.statusMenu().statusMenuView()->menu();
    Q_EMIT menu.aboutToShow();
    auto* settings = findAction(menu, QStringLiteral("Settings…"));
    if (!settings)
        return false;
    settings->trigger();
    Q_EMIT menu.aboutToHide();
    return true;
}

TEST_F(SettingsWindowDelegateTest, TheStatusMenusSettingsItemOpensTheWindowWhoseSwitchTheStripFollows) {
    const auto editor = launch("com.example.editor");
    open(editor, "Notes");
    desktop.activateApplication(editor);
    auto& app = startDelegate();
    EXPECT_FALSE(stripMarksTheActiveWindow());

    ASSERT_TRUE(chooseSettings(app));
    run(0.5);

    auto* controller = app.settings().settingsWindow();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->window(), nullptr);
    EXPECT_TRUE(controller->window()->isVisible());
    EXPECT_EQ(controller->tabState().selected(), SettingsTab::general);
    auto* general = dynamic_cast<GeneralTabView*>(controller->contentView()->tabView());
    ASSERT_NE(general, nullptr);

    // The switch writes its key at once, and the running strip redraws with the bar.
    general->frontWindowBarSwitch().click();
    EXPECT_TRUE(platform.defaults.boolForKey("com.corvelle.frontWindowBar"));
    run(1.0);
    EXPECT_TRUE(stripMarksTheActiveWindow());

    // Closing keeps the window object; opening again shows the same one.
    auto* window = controller->window();
    window->close();
    EXPECT_EQ(controller->content(), nullptr);
    app.settings().showSettings();
    EXPECT_EQ(controller->window(), window);
    EXPECT_TRUE(window->isVisible());
}

// The General tab of the open settings window; none when it is not open.
GeneralTabView* generalTab(AppDelegate& app) {
    auto* controller = app.settings().settingsWindow();
    return controller && controller->contentView()
               ? dynamic_cast<GeneralTabView*>(controller->contentView()->tabView())
               : nullptr;
}

// Turned on where no connected mouse can be reversed, the switch says so beside it, rather than doing nothing
// without a word.
TEST_F(SettingsWindowDelegateTest, TheScrollSwitchSaysSoWhenNoMouseCanBeReversed) {
    auto& app = startDelegate();
    ASSERT_TRUE(chooseSettings(app));
    run(0.5);
    auto* general = generalTab(app);
    ASSERT_NE(general, nullptr);
    EXPECT_TRUE(general->noScrollDeviceNote().isHidden());

    eventTaps.setRefusesTaps(true);
    general->scrollReverserSwitch().click();
    ASSERT_TRUE(app.settingsStore().scrollReverserEnabled());
    EXPECT_FALSE(general->noScrollDeviceNote().isHidden());
    EXPECT_EQ(general->noScrollDeviceNote().text(), QStringLiteral("No connected mouse supports reversing."));

    general->scrollReverserSwitch().click(); // off: nothing to say
    EXPECT_TRUE(general->noScrollDeviceNote().isHidden());
    eventTaps.setRefusesTaps(false);
    general->scrollReverserSwitch().click();
    EXPECT_TRUE(general->noScrollDeviceNote().isHidden());
}

// Without the native Vuze the guide about it is offered nowhere: no row in the settings, nothing opened when
// it is asked for, and no choice for the Vuze stored.
TEST_F(SettingsWindowDelegateTest, WithoutTheNativeVuzeTheSettingsOfferNoSetupGuide) {
    hasNativeVuze = false;
    auto& app = startDelegate();
    ASSERT_TRUE(chooseSettings(app));
    run(0.5);
    auto* general = generalTab(app);
    ASSERT_NE(general, nullptr);
    EXPECT_TRUE(general->setupGuideButton().isHidden());

    app.statusMenu().showWelcomeWindow();
    EXPECT_EQ(app.statusMenu().welcomeWindow(), nullptr);
    const auto storedDelay = platform.defaults.object("com.corvelle.autoHide.nativeVuze.delay");
    bool completed = false;
    app.settings().settingsCoordinator().applyNativeVuzePreferences(
        AppSettingsStore::kAutoHideNever, true, true,
        [&](SettingsCoordinator::VuzeApplyResult result) { completed = !result.error; });
    run(0.5);
    EXPECT_TRUE(completed);
    EXPECT_EQ(platform.defaults.object("com.corvelle.autoHide.nativeVuze.delay"), storedDelay);
    EXPECT_NE(app.settingsStore().nativeVuzeAutoHideDelay(), AppSettingsStore::kAutoHideNever);
    EXPECT_TRUE(app.settings().nativeVuze().commands().empty());
}

TEST(SettingsOpeningDecision, OnlyAStartedTrustedCopyInAUsablePlaceOpensTheSettingsWindow) {
    using Verdict = SettingsOpeningDecision::Verdict;
    struct Case {
        AppInstallLocation location;
        bool started;
        bool trusted;
        Verdict verdict;
    };
    const Case cases[] = {
        {AppInstallLocation::applications, true, true, Verdict::settingsWindow},
        {AppInstallLocation::other, true, true, Verdict::settingsWindow},
        {AppInstallLocation::readOnlyVolume, true, true, Verdict::permissionWindow},
        {AppInstallLocation::appTranslocation, true, true, Verdict::permissionWindow},
        {AppInstallLocation::applications, false, true, Verdict::permissionWindow},
        {AppInstallLocation::applications, true, false, Verdict::permissionWindow},
        {AppInstallLocation::other, false, false, Verdict::permissionWindow},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsOpeningDecision::decide(
                      {.installLocation = c.location, .hasStartedApp = c.started, .trustedNow = c.trusted}),
                  c.verdict)
            << rawValue(c.location) << " started " << c.started << " trusted " << c.trusted;
    }
}

// The trust revoked a moment ago, before the watchdog's next probe: the status menu's item asks afresh and
// opens the permission guide, not the settings.
TEST_F(SettingsWindowDelegateTest, TheSettingsItemOpensThePermissionGuideOnceTheTrustIsGone) {
    auto& app = startDelegate();
    ASSERT_TRUE(app.hasStartedApp());
    ASSERT_TRUE(app.cachedAccessibilityTrusted());
    desktop.setTrusted(false);

    ASSERT_TRUE(chooseSettings(app));
    run(0.5);

    EXPECT_NE(app.permissionWindow(), nullptr);
    const auto* controller = app.settings().settingsWindow();
    EXPECT_TRUE(controller == nullptr || controller->window() == nullptr ||
                !controller->window()->isVisible());
}

} // namespace
} // namespace wrenfold
