#include "platform/HotKeys.h"
#include "stores/GlobalHotKeyShortcut.h"
#include "stores/ShortcutText.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

// Stored glyphs are written the way this desktop names the keys the recorder maps them from: Command is
// Ctrl, Option is Alt, Control is Super.
TEST(ShortcutText, GlyphsAreWrittenInThisDesktopsWords) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"⌥⇧⌘D", "Ctrl+Alt+Shift+D"},
        {GlobalHotKeyShortcut::defaultShortcut().displayGlyphs, "Ctrl+Alt+Shift+D"},
        {"⌃⌥⇧⌘K", "Ctrl+Alt+Shift+Super+K"},
        {"⌃F5", "Super+F5"},
        {"⌘F12", "Ctrl+F12"},
        {"⌥Space", "Alt+Space"},
        {"⌘←", "Ctrl+Left"},
        {"⇧⌘↩", "Ctrl+Shift+Return"},
        {"⌘⌫", "Ctrl+Backspace"},
        {"⌥⇞", "Alt+Page Up"},
        {"⌘É", "Ctrl+É"},
        // Not a shortcut: left as it is.
        {"", ""},
        {"D", "D"},
        {"⌘", "⌘"},
        {"⌘DD", "⌘DD"},
    };
    for (const auto& [glyphs, text] : cases)
        EXPECT_EQ(shortcuttext::fromGlyphs(glyphs), text) << glyphs;

    EXPECT_EQ(shortcuttext::modifiers(0), "");
    EXPECT_EQ(shortcuttext::modifiers(platform::kHotKeyCommand | platform::kHotKeyOption), "Ctrl+Alt+");
    EXPECT_EQ(shortcuttext::inText("Press ⌥⌘D at any time, or ⌃⇧F5."),
              "Press Ctrl+Alt+D at any time, or Shift+Super+F5.");
    EXPECT_EQ(shortcuttext::inText("Corvelle (⌥⇧⌘D to show/hide)"),
              "Corvelle (Ctrl+Alt+Shift+D to show/hide)");
    EXPECT_EQ(shortcuttext::inText("no keys — here"), "no keys — here");
}

} // namespace
} // namespace wrenfold
