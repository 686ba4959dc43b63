#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wrenfold {

// Shortcuts as this desktop writes them: "Ctrl+Alt+Shift+D". Stored shortcuts keep their key glyphs
// ("⌥⇧⌘D"); what the user reads names the keys the recorder maps them from: Command is Ctrl, Option is Alt,
// Control is Super, in the order Ctrl, Alt, Shift, Super.
namespace shortcuttext {

// One shortcut's glyphs (modifier glyphs, then the key's) in this desktop's words; a text that does not
// start with a modifier glyph comes back as it is.
std::string fromGlyphs(std::string_view glyphs);

// Held modifiers as they lead a shortcut ("Ctrl+Alt+"); empty for none.
std::string modifiers(std::uint32_t hotKeyModifiers);

// Every shortcut written in glyphs inside a sentence, rewritten ("Press ⌥⌘D" → "Press Ctrl+Alt+D").
std::string inText(std::string_view text);

} // namespace shortcuttext

} // namespace wrenfold
