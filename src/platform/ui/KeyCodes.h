#pragma once

#include <Qt>

#include <cstdint>
#include <optional>
#include <string>

namespace wrenfold::platform::ui {

// The one table from Qt's keys to the platform's virtual key codes (the codes stored shortcuts keep), and
// from Qt's modifiers to the hot-key modifier bits. Qt's ControlModifier is Command, MetaModifier is Control
// and AltModifier is Option, as Qt maps them on the platform these codes come from.
struct KeyCodes {
    // The virtual key code of a Qt key (a shifted symbol maps to the key it is typed on); nothing for a key
    // the table does not know.
    static std::optional<std::uint32_t> virtualKeyCode(int qtKey);
    // Command 256, Shift 512, Option 2048, Control 4096; other modifiers are ignored.
    static std::uint32_t hotKeyModifiers(Qt::KeyboardModifiers modifiers);
    // The characters the key types without modifiers (a letter in lower case, a digit, a symbol); nothing for
    // a key that types no character.
    static std::optional<std::string> unmodifiedCharacters(std::uint32_t virtualKeyCode);
};

} // namespace wrenfold::platform::ui
