#include "AppDelegateTest.h"

#include "app/AppDelegate.h"
#include "chips/ClosureMenuItem.h"
#include "panels/PanelCoordinator.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "settings/SettingsAlert.h"
#include "statusmenu/StatusMenuAssembly.h"
#include "statusmenu/StatusMenuController.h"
#include "strip/StripAssembly.h"
#include "strip/StripChip.h"
#include "strip/VuzeStripView.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>

namespace wrenfold {
namespace {

// What this desktop's user must never read: the other system's key glyphs and its services' names.
std::optional<std::string_view> otherSystemWord(std::string_view text) {
    for (const std::string_view word : {"⌘", "⌥", "⇧", "⌃", "Finder", "macOS", "System Settings"}) {
        if (text.find(word) != std::string_view::npos)
            return word;
    }
    return std::nullopt;
}

void collect(const std::vector<ClosureMenuItem>& items, std::vector<std::string>& texts) {
    for (const auto& item : items) {
        texts.push_back(item.title);
        if (item.accessibilityDescription)
            texts.push_back(*item.accessibilityDescription);
        collect(item.submenu, texts);
    }
}

void collect(const std::vector<StatusMenuRow>& rows, std::vector<std::string>& texts) {
    for (const auto& row : rows) {
        // The launcher's own rows are another matter: they go with the launcher's settings.
        if (row.item == StatusMenuItem::nativeVuzeSection || row.item == StatusMenuItem::nativeVuzeSlider ||
            row.item == StatusMenuItem::nativeVuzeApply || row.item == StatusMenuItem::openNativeVuzeSettings)
            continue;
        if (!row.isVisible)
            continue;
        texts.push_back(row.title);
        texts.push_back(row.accessibilityLabel);
        texts.push_back(row.valueText);
        if (row.hint)
            texts.push_back(*row.hint);
        collect(row.children, texts);
    }
}

// Every text of the status menu, of every chip's menu (windows, the file manager, a pinned folder, the
// Trash) and of the shortcut alerts, read as data: keys in this desktop's notation, the file manager by its
// own name.
TEST_F(AppDelegateTest, NoVisibleTextNamesTheOtherSystemsKeysOrServices) {
    std::filesystem::create_directory(platform.home.path() / "Downloads");
    openDesktop();
    auto& app = launched();

    std::vector<std::string> texts;
    const auto status = app.statusMenu().statusMenuController().model();
    collect(status.rows, texts);
    const auto* edge = status.row(StatusMenuItem::edgeSection);
    ASSERT_NE(edge, nullptr);
    EXPECT_NE(edge->title.find("Ctrl+Alt+Shift+D"), std::string::npos) << edge->title;

    auto* strip = dynamic_cast<VuzeStripView*>(
        app.panelCoordinator()->units().front().coordinator->dockPanel()->content());
    ASSERT_NE(strip, nullptr);
    std::set<StripChip::Kind> kinds;
    for (const auto& chip : strip->chips()) {
        if (const auto menu = app.strips().chipMenu(chip)) {
            kinds.insert(chip.kind);
            collect(menu->items, texts);
        }
    }
    EXPECT_TRUE(kinds.contains(StripChip::Kind::trash));
    EXPECT_TRUE(kinds.contains(StripChip::Kind::pinnedFolder));

    for (const auto verdict :
         {HotKeyShortcutVerdict::missingModifier, HotKeyShortcutVerdict::optionOnly,
          HotKeyShortcutVerdict::reservedBySystem, HotKeyShortcutVerdict::forbiddenKey}) {
        const auto alert = SettingsAlert::shortcutProblem(verdict, "⌥⇧⌘D");
        texts.push_back(alert.title);
        texts.push_back(alert.message);
    }
    const auto taken = SettingsAlert::shortcutProblem(std::nullopt, "⌥⇧⌘D");
    EXPECT_NE(taken.message.find("Ctrl+Alt+Shift+D"), std::string::npos) << taken.message;
    texts.push_back(taken.message);

    EXPECT_GT(texts.size(), 40u);
    for (const auto& text : texts)
        EXPECT_EQ(otherSystemWord(text), std::nullopt) << text;
}

} // namespace
} // namespace wrenfold
