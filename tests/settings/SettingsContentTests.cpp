#include "SettingsFixture.h"
#include "settings/AboutTabView.h"

#include <QLabel>

#include "platform/HotKeys.h"
#include "platform/host/NoUpdatesFramework.h"

#include <fstream>

namespace wrenfold::testing {
namespace {

using Status = GlobalHotKeyMonitor::RegistrationStatus;

struct GeneralTabTest : SettingsFixture {
    std::vector<GlobalHotKeyShortcut> registered;
    Status answer{Status::Kind::registered, 0};

    void SetUp() override {
        coordinator.hotKeyRegistrar = [this](const GlobalHotKeyShortcut& shortcut) {
            registered.push_back(shortcut);
            return answer;
        };
    }
};

TEST_F(GeneralTabTest, SwitchesWriteTheirKeyAtOnceAndOnlyWhenTheValueChanges) {
    EXPECT_FALSE(content->generalTab().frontWindowBar);
    int changes = 0;
    QObject::connect(content.get(), &SettingsWindowContent::changed, [&] { ++changes; });
    content->setFrontWindowBar(true);
    EXPECT_TRUE(platform.defaults.boolForKey("com.corvelle.frontWindowBar"));
    EXPECT_TRUE(content->generalTab().frontWindowBar);
    content->setScrollReverserEnabled(true);
    EXPECT_TRUE(platform.defaults.boolForKey("com.corvelle.scrollReverserEnabled"));
    EXPECT_EQ(changes, 2);
    // The same value again: nothing published, nothing written.
    platform.defaults.set("com.corvelle.frontWindowBar", false);
    content->setFrontWindowBar(true);
    EXPECT_FALSE(platform.defaults.boolForKey("com.corvelle.frontWindowBar"));
    EXPECT_EQ(changes, 2);

    EXPECT_TRUE(content->advancedTab().fullscreenIntentEnabled);
    content->setFullscreenIntentEnabled(false);
    EXPECT_EQ(platform.defaults.object("com.corvelle.fullscreenIntentEnabled"),
              platform::PropertyValue(false));
    EXPECT_FALSE(content->advancedTab().fullscreenIntentEnabled);
}

TEST_F(GeneralTabTest, AShortcutIsCheckedThenRegisteredThenStored) {
    using enum HotKeyShortcutVerdict;
    const std::string cannotUse = "Can’t Use This Shortcut: ";
    struct Case {
        StoredHotKeyShortcut shortcut;
        std::string alert;
    };
    const std::vector<Case> refused{
        {{96, 512, "⇧F5"}, cannotUse + "Use at least one of Ctrl, Alt or Super."},
        {{96, 2048, "⌥F5"}, cannotUse + "Alt alone or Alt+Shift belongs to the applications’ menus."},
        {{96, 2048 | 4096 | 512, "⌃⌥⇧F5"},
         cannotUse + "This combination belongs to the desktop (Ctrl+Alt+D shows the desktop; Super+Alt is "
                     "kept for the desktop’s own keys)."},
        {{2, 256 | 2048, "⌥⌘D"},
         cannotUse + "This combination belongs to the desktop (Ctrl+Alt+D shows the desktop; Super+Alt is "
                     "kept for the desktop’s own keys)."},
        // The key check comes first, whatever the modifiers.
        {{51, 256, "⌘⌫"}, cannotUse + "Escape, Backspace and Delete can’t be the key."},
    };
    for (const auto& c : refused) {
        content->applyEdgeToggleShortcut(c.shortcut);
        EXPECT_EQ(alertText(), c.alert) << c.shortcut.glyphs;
    }
    EXPECT_TRUE(registered.empty());
    EXPECT_FALSE(store.edgeToggleShortcut().has_value());

    // Taken by another application: the old hot key stays and nothing is stored.
    answer = {Status::Kind::registrationFailed, -9878};
    content->applyEdgeToggleShortcut(StoredHotKeyShortcut{40, 256 | 512, "⇧⌘K"});
    EXPECT_EQ(alertText(),
              "Couldn’t Register the Shortcut: Ctrl+Shift+K is already taken by another app. The previous "
              "shortcut stays active.");
    EXPECT_FALSE(store.edgeToggleShortcut().has_value());

    // Recording the default explicitly stores it, so Reset shows; Reset registers the default and forgets it.
    answer = {Status::Kind::registered, 0};
    content->applyEdgeToggleShortcut(StoredHotKeyShortcut{2, 2816, "⌥⇧⌘D"});
    EXPECT_EQ(registered.back(), GlobalHotKeyShortcut::defaultShortcut());
    EXPECT_TRUE(content->generalTab().showsResetShortcut);
    content->applyEdgeToggleShortcut(StoredHotKeyShortcut{40, 256 | 512, "⇧⌘K"});
    EXPECT_EQ(content->generalTab().shortcutGlyphs, "⇧⌘K");
    EXPECT_EQ(registered.back().signature, GlobalHotKeyShortcut::kSignature);

    // Resetting while the default cannot be registered keeps the custom shortcut.
    answer = {Status::Kind::handlerInstallFailed, -1};
    content->applyEdgeToggleShortcut(std::nullopt);
    EXPECT_EQ(
        alertText(),
        "Couldn’t Register the Shortcut: Ctrl+Alt+Shift+D is already taken by another app. The previous "
        "shortcut stays active.");
    EXPECT_EQ(store.edgeToggleShortcut()->glyphs, "⇧⌘K");
    answer = {Status::Kind::registered, 0};
    content->applyEdgeToggleShortcut(std::nullopt);
    EXPECT_FALSE(content->generalTab().showsResetShortcut);
    EXPECT_EQ(content->generalTab().shortcutGlyphs, "⌥⇧⌘D");

    content->presentRejectedKeyAlert();
    EXPECT_EQ(alertText(), cannotUse + "This key can’t be used as the shortcut key.");
}

TEST_F(GeneralTabTest, WithoutARegistrarTheShortcutCannotBeRegistered) {
    coordinator.hotKeyRegistrar = {};
    EXPECT_EQ(coordinator.registerHotKey(GlobalHotKeyShortcut::defaultShortcut()),
              (Status{Status::Kind::registrationFailed, -50}));
}

TEST_F(GeneralTabTest, ALanguageChangeIsStoredAndOffersTheRestart) {
    EXPECT_EQ(content->generalTab().language, AppLanguageOption::english);
    // The language in effect again: stored (pinned), no alert.
    content->applyInterfaceLanguage(AppLanguageOption::english);
    EXPECT_EQ(platform.defaults.arrayForKey("AppleLanguages"),
              platform::PropertyArray{platform::PropertyValue(std::string("en"))});
    EXPECT_FALSE(content->presentedAlert().has_value());

    content->applyInterfaceLanguage(AppLanguageOption::portuguesePortugal);
    EXPECT_EQ(platform.defaults.arrayForKey("AppleLanguages"),
              platform::PropertyArray{platform::PropertyValue(std::string("pt-PT"))});
    // The menu already shows the new language.
    EXPECT_EQ(content->generalTab().language, AppLanguageOption::portuguesePortugal);
    const auto alert = content->presentedAlert();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alertText(), "Language: The language change takes effect after Corvelle restarts.");
    EXPECT_EQ(alert->actionTitle, "Restart Corvelle");
    // "Later" runs nothing; the action relaunches.
    content->dismissAlert(false);
    EXPECT_EQ(relaunches, 0);
    content->applyInterfaceLanguage(AppLanguageOption::german);
    content->dismissAlert(true);
    EXPECT_EQ(relaunches, 1);
    EXPECT_FALSE(content->presentedAlert().has_value());
}

TEST_F(GeneralTabTest, AlertsAreNewEachTimeAndOnlyAnActionWithATitleGetsAButton) {
    const auto first = SettingsAlert::make("T", "M");
    const auto second = SettingsAlert::make("T", "M");
    EXPECT_NE(first.id, second.id);
    EXPECT_FALSE(first.hasAction());
    EXPECT_FALSE(SettingsAlert::make("T", "M", "Go").hasAction());
    EXPECT_FALSE(SettingsAlert::make("T", "M", std::nullopt, [] {}).hasAction());
    EXPECT_TRUE(SettingsAlert::make("T", "M", "Go", [] {}).hasAction());
}

TEST_F(SettingsFixture, TheAboutTabReadsAndWritesTheUpdateFramework) {
    auto about = content->aboutTab();
    EXPECT_EQ(about.versionLine, "Version 1.2 (34)");
    // Before the framework is started there is nothing to switch.
    EXPECT_FALSE(about.automaticallyChecks);
    EXPECT_FALSE(about.canChangeAutomaticDownloads);
    content->setAutomaticallyChecks(true);
    EXPECT_FALSE(content->aboutTab().automaticallyChecks);

    updates.start();
    updateFramework.setAutomaticallyDownloads(true);
    about = content->aboutTab();
    EXPECT_TRUE(about.automaticallyChecks);
    EXPECT_TRUE(about.canChangeAutomaticDownloads);
    int changes = 0;
    QObject::connect(content.get(), &SettingsWindowContent::changed, [&] { ++changes; });
    content->setAutomaticallyChecks(false);
    EXPECT_EQ(changes, 1);
    about = content->aboutTab();
    // The download switch greys out but keeps its value.
    EXPECT_FALSE(about.canChangeAutomaticDownloads);
    EXPECT_TRUE(about.automaticallyDownloads);
    updateFramework.setCanCheck(false);
    EXPECT_FALSE(content->aboutTab().canCheckForUpdates);
}

// Where the system's packages bring updates, "Check for Updates…" says so instead of finding nothing
// silently.
TEST_F(SettingsFixture, ACheckWithoutAnUpdateServiceSaysWhereUpdatesComeFrom) {
    updates.start();
    content->requestUpdateCheck();
    EXPECT_FALSE(content->presentedAlert().has_value());
    const auto checks = updateFramework.events().size();
    EXPECT_GT(checks, 0u);

    EXPECT_NE(AboutTabView(*content).automaticChecksSwitch(), nullptr);

    updateFramework.hasService = false;
    // The tab says where updates come from, not switches that could never turn on.
    const AboutTabView about(*content);
    EXPECT_EQ(about.automaticChecksSwitch(), nullptr);
    EXPECT_EQ(about.automaticDownloadsSwitch(), nullptr);
    ASSERT_NE(about.updateSourceLabel(), nullptr);
    EXPECT_EQ(about.updateSourceLabel()->text().toStdString(),
              "Corvelle is updated with the rest of your system, by its package manager.");
    content->requestUpdateCheck();
    ASSERT_TRUE(content->presentedAlert().has_value());
    EXPECT_EQ(content->presentedAlert()->title, "No Update Service");
    EXPECT_EQ(updateFramework.events().size(), checks);
    EXPECT_FALSE(platform::NoUpdatesFramework().hasUpdateService());
}

TEST(SettingsCoordinatorVersionLineTest, VersionLinesSayWhatIsKnownAndWhetherTheCopyIsInstalled) {
    EXPECT_EQ(SettingsCoordinator::versionLine("1.2", "34", "/Applications/Wrenfold.app"),
              "Version 1.2 (34)");
    EXPECT_EQ(SettingsCoordinator::versionLine("1.2", std::nullopt, "/home/me/Downloads/Wrenfold.app"),
              "Version 1.2 · Not Installed");
    EXPECT_EQ(SettingsCoordinator::versionLine(std::nullopt, "34", "/Applications/W.app"), "Version (34)");
    EXPECT_EQ(SettingsCoordinator::versionLine(std::nullopt, std::nullopt, "/tmp/W.app"), std::nullopt);
}

} // namespace
} // namespace wrenfold::testing
