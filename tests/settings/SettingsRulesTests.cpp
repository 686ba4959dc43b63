#include "platform/Environment.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/SimProcessLauncher.h"
#include "platform/ui/KeyCodes.h"
#include "settings/AppLanguageOption.h"
#include "settings/HotKeyRecording.h"
#include "settings/InterfaceLanguage.h"
#include "settings/SettingsTab.h"
#include "settings/SettingsWindowFrame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wrenfold {
namespace {

using platform::Rect;

TEST(AppLanguageOptionTest, IdentifiersInAnySpellingResolveToTheOfferedLanguage) {
    using enum AppLanguageOption;
    const std::vector<std::pair<std::string, std::optional<AppLanguageOption>>> cases{
        {"zh_TW", zhHant},
        {"zh-Hant", zhHant},
        {"zh-Hant-HK", zhHant},
        {"zh-mo", zhHant},
        {"zh", zhHans},
        {"zh-Hans-CN", zhHans},
        {"EN_us", english},
        {"en-GB", english},
        {"hi-Latn", std::nullopt},
        {"hi-IN", hindi},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"nl", std::nullopt},
        {"es", spanish},
        {"es-ES", spanish},
        {"es-MX", spanishLatinAmerica},
        {"es-419", spanishLatinAmerica},
        {"pt", portugueseBrazil},
        {"pt-BR", portugueseBrazil},
        {"pt_PT", portuguesePortugal},
        {"pt-XX", portugueseBrazil},
        {"es-XX", spanishLatinAmerica},
    };
    for (const auto& [identifier, expected] : cases)
        EXPECT_EQ(AppLanguageOptions::resolve(identifier), expected) << identifier;
    // Raw values are case names, not locale codes.
    EXPECT_EQ(kAppLanguageOptionRawValues.fromRawValue("zh-Hans"), std::nullopt);
    EXPECT_EQ(kAppLanguageOptionRawValues.fromRawValue("spanishLatinAmerica"), spanishLatinAmerica);
    EXPECT_EQ(AppLanguageOptions::localeCode(spanishLatinAmerica), "es-419");
    EXPECT_EQ(AppLanguageOptions::nativeName(AppLanguageOptions::all().back()), "Tiếng Việt");
}

TEST(InterfaceLanguageTest, TheStoredChoiceWinsThenTheBundleThenEnglish) {
    using enum AppLanguageOption;
    EXPECT_EQ(InterfaceLanguage::current(std::vector<std::string>{"ja-JP", "en"}, "en"), japanese);
    EXPECT_EQ(InterfaceLanguage::current(std::vector<std::string>{"nl"}, "de"), german);
    EXPECT_EQ(InterfaceLanguage::current(std::nullopt, "nl"), english);
    EXPECT_EQ(InterfaceLanguage::current(std::vector<std::string>{}, ""), english);

    platform::MemoryUserDefaults defaults;
    platform::Environment environment(platform::Environment::Variables{{"LANG", "fr_FR.UTF-8"}});
    // Without a stored list, the user's own languages.
    EXPECT_EQ(InterfaceLanguage::lookUp(defaults, environment), std::vector<std::string>{"fr_FR"});
    environment.set("LANGUAGE", "de_AT:en");
    EXPECT_EQ(InterfaceLanguage::lookUp(defaults, environment), (std::vector<std::string>{"de_AT", "en"}));
    InterfaceLanguage::store(defaults, zhHant);
    EXPECT_EQ(InterfaceLanguage::lookUp(defaults, environment), std::vector<std::string>{"zh-Hant"});
    // A damaged value counts as absent, not as the environment's.
    defaults.set("AppleLanguages", platform::PropertyValue(std::string("ja")));
    EXPECT_EQ(InterfaceLanguage::lookUp(defaults, environment), std::nullopt);
}

TEST(InterfaceLanguageTest, TheRelaunchHandsThePathToTheShellAsOneWordAndQuitsEvenWhenItCannotStart) {
    platform::SimProcessLauncher launcher;
    launcher.failsToStart = true;
    int quits = 0;
    InterfaceLanguage::relaunch(&launcher, "/opt/My \"Apps\"/wrenfold", [&] { ++quits; });
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].executable, "/bin/sh");
    EXPECT_EQ(launcher.launches[0].arguments,
              (std::vector<std::string>{"-c", "sleep 0.5; exec \"$0\"", "/opt/My \"Apps\"/wrenfold"}));
    EXPECT_EQ(quits, 1);
    InterfaceLanguage::relaunch(nullptr, "/x", [&] { ++quits; });
    EXPECT_EQ(quits, 2);
}

// A key as the recorder receives it from Qt.
HotKeyRecording::Outcome press(int qtKey, Qt::KeyboardModifiers modifiers) {
    using platform::ui::KeyCodes;
    const auto code = KeyCodes::virtualKeyCode(qtKey);
    return HotKeyRecording::handleKey({code, KeyCodes::hotKeyModifiers(modifiers),
                                       code ? KeyCodes::unmodifiedCharacters(*code) : std::nullopt});
}

TEST(HotKeyRecordingTest, KeysBecomeTheStoredCodesModifierBitsAndGlyphs) {
    const auto recorded = [](int key, Qt::KeyboardModifiers modifiers) {
        const auto outcome = press(key, modifiers);
        const auto* shortcut = std::get_if<StoredHotKeyShortcut>(&outcome);
        return shortcut ? *shortcut : StoredHotKeyShortcut{999, 999, "none"};
    };
    // Command is Qt's Control, Option its Alt, Control its Meta.
    EXPECT_EQ(recorded(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier),
              (StoredHotKeyShortcut{2, 2816, "⌥⇧⌘D"}));
    EXPECT_EQ(recorded(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier).glyphs, "⌥⌘A");
    EXPECT_EQ(recorded(Qt::Key_F5, Qt::ShiftModifier), (StoredHotKeyShortcut{96, 512, "⇧F5"}));
    EXPECT_EQ(recorded(Qt::Key_Space, Qt::MetaModifier), (StoredHotKeyShortcut{49, 4096, "⌃Space"}));
    // Shift-1 arrives as "!", still the 1 key.
    EXPECT_EQ(recorded(Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier).glyphs, "⇧⌘1");
    // The recorder needs no modifier; the settings refuse the bare key.
    EXPECT_EQ(recorded(Qt::Key_K, Qt::NoModifier), (StoredHotKeyShortcut{40, 0, "K"}));

    EXPECT_TRUE(
        std::holds_alternative<HotKeyRecording::Cancelled>(press(Qt::Key_Escape, Qt::ControlModifier)));
    for (const int key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_F13, Qt::Key_Help, Qt::Key_VolumeUp})
        EXPECT_TRUE(std::holds_alternative<HotKeyRecording::Refused>(press(key, Qt::ControlModifier))) << key;

    EXPECT_EQ(HotKeyRecording::recordingLabel(0), "Press new shortcut…");
    EXPECT_EQ(HotKeyRecording::recordingLabel(256 | 2048), "Ctrl+Alt+");
}

TEST(SettingsTabTest, RawValuesAreExactAndTitlesAreEnglishKeys) {
    EXPECT_EQ(kSettingsTabRawValues.fromRawValue("diagnostics"), SettingsTab::diagnostics);
    EXPECT_EQ(kSettingsTabRawValues.fromRawValue("General"), std::nullopt);
    EXPECT_EQ(SettingsTabs::title(SettingsTab::about), "About");
    EXPECT_EQ(SettingsTabs::symbolName(SettingsTab::advanced), "wrench.and.screwdriver");
}

constexpr platform::Size kMinimum{564, 200};

TEST(SettingsWindowFrameTest, PlacesTheWindowOnTheRightScreenAndMovesItTheLeastDistance) {
    const Rect main(0, 0, 1440, 875);
    const Rect second(1440, 0, 1920, 1055);
    const std::vector<Rect> screens{main, second};
    struct Case {
        const char* name;
        Rect frame;
        std::optional<Rect> preferred;
        bool centered;
        double titlebar;
        std::optional<Rect> expected;
    };
    const std::vector<Case> cases{
        {"first show: centred on the screen under the pointer", Rect(0, 0, 560, 400), second, true, 28,
         Rect(1440 + 680, 327.5, 560, 400)},
        {"centred but the preferred screen is gone: the one it overlaps", Rect(0, 0, 560, 400),
         Rect(9, 9, 9, 9), true, 28, Rect(440, 237.5, 560, 400)},
        {"fits and shows its title bar: stays", Rect(100, 100, 560, 400), main, false, 28, std::nullopt},
        {"title bar below 16 points on screen: moved up", Rect(100, -390, 560, 400), main, false, 28,
         Rect(100, 0, 560, 400)},
        {"taller than the screen: shrunk and moved inside", Rect(1500, 100, 560, 1200), second, false, 28,
         Rect(1500, 0, 560, 1055)},
        {"on no screen: into the preferred one", Rect(5000, 5000, 560, 400), second, false, 28,
         Rect(2800, 655, 560, 400)},
        {"a sliver of title bar counts when the bar itself is short", Rect(100, -396, 560, 400), main, false,
         4, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsWindowFrame::fit(c.frame, screens, c.preferred, c.centered, c.titlebar, kMinimum),
                  c.expected)
            << c.name;
    EXPECT_EQ(SettingsWindowFrame::fit(Rect(0, 0, 10, 10), {}, std::nullopt, true, 28, kMinimum),
              std::nullopt);
}

// A screen without area (as reported while displays are reconfigured) holds no window: it goes to a real
// screen, and a screen smaller than the window never makes it smaller than its minimum.
TEST(SettingsWindowFrameTest, ScreensWithoutAreaAreNotScreensAndTheMinimumSizeHolds) {
    const Rect zero(0, 0, 0, 0);
    const Rect main(0, 0, 1440, 875);
    const Rect second(1440, 0, 1920, 1055);
    struct Case {
        const char* name;
        std::vector<Rect> screens;
        Rect frame;
        bool centered;
        std::optional<Rect> expected;
    };
    const std::vector<Case> cases{
        {"centred, the preferred screen has no area: the real one it overlaps",
         {zero, main},
         Rect(0, 0, 564, 400),
         true,
         Rect(438, 237.5, 564, 400)},
        {"on no screen, the preferred one has no area: the nearest real one",
         {zero, main, second},
         Rect(5000, 5000, 564, 400),
         false,
         Rect(2796, 655, 564, 400)},
        {"a screen smaller than the window: the minimum size, left edge and title bar on it",
         {Rect(0, 0, 300, 100)},
         Rect(-50, 0, 564, 400),
         false,
         Rect(0, -100, 564, 200)},
        {"no screen with any area: stays",
         {zero, Rect(10, 10, 0, 500)},
         Rect(0, 0, 564, 400),
         true,
         std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsWindowFrame::fit(c.frame, c.screens, zero, c.centered, 28, kMinimum), c.expected)
            << c.name;
}

TEST(SettingsWindowFrameTest, ContentHeightStaysWithinTheScreen) {
    EXPECT_EQ(SettingsWindowFrame::contentHeight(500, 900.0), 500);
    EXPECT_EQ(SettingsWindowFrame::contentHeight(2000, 900.0), 820);
    EXPECT_EQ(SettingsWindowFrame::contentHeight(2000, 200.0), 160);
    EXPECT_EQ(SettingsWindowFrame::contentHeight(std::nan(""), 900.0), 160);
    EXPECT_EQ(SettingsWindowFrame::contentHeight(2000, std::nullopt), 820);
    EXPECT_EQ(SettingsWindowFrame::contentHeight(10, std::nullopt), 160);
}

} // namespace
} // namespace wrenfold
