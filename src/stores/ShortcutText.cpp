#include "stores/ShortcutText.h"

#include "platform/HotKeys.h"

#include <array>
#include <utility>

namespace wrenfold::shortcuttext {

namespace {

struct Modifier {
    std::string_view glyph;
    std::uint32_t bit;
    std::string_view name;
};
// In the order they are written.
constexpr std::array<Modifier, 4> kModifiers{{
    {"⌘", platform::kHotKeyCommand, "Ctrl"},
    {"⌥", platform::kHotKeyOption, "Alt"},
    {"⇧", platform::kHotKeyShift, "Shift"},
    {"⌃", platform::kHotKeyControl, "Super"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kKeyNames{{
    {"←", "Left"},
    {"→", "Right"},
    {"↓", "Down"},
    {"↑", "Up"},
    {"↩", "Return"},
    {"⌤", "Enter"},
    {"⇥", "Tab"},
    {"↖", "Home"},
    {"↘", "End"},
    {"⇞", "Page Up"},
    {"⇟", "Page Down"},
    {"⌫", "Backspace"},
    {"⌦", "Delete"},
    {"⎋", "Esc"},
}};

// The modifier whose glyph starts `text`.
const Modifier* leadingModifier(std::string_view text) {
    for (const auto& modifier : kModifiers) {
        if (text.starts_with(modifier.glyph))
            return &modifier;
    }
    return nullptr;
}

std::size_t codePointLength(std::string_view text) {
    if (text.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(length, text.size());
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the key glyph at the start of `text`: "Space", a function key ("F1" … "F12") or one
// character; 0 when there is none.
std::size_t keyLength(std::string_view text) {
    if (text.starts_with("Space"))
        return 5;
    if (text.size() >= 2 && text[0] == 'F' && isDigit(text[1]))
        return text.size() >= 3 && isDigit(text[2]) ? 3 : 2;
    const std::size_t length = codePointLength(text);
    if (length == 1 && (text[0] == ' ' || text[0] == '\n'))
        return 0;
    return length;
}

std::string keyName(std::string_view glyph) {
    for (const auto& [from, name] : kKeyNames) {
        if (glyph == from)
            return std::string(name);
    }
    return std::string(glyph);
}

// Reads one shortcut at the start of `text`: its length and how it is written; 0 when none starts there.
std::pair<std::size_t, std::string> readShortcut(std::string_view text) {
    std::uint32_t held = 0;
    std::size_t at = 0;
    while (const auto* modifier = leadingModifier(text.substr(at))) {
        held |= modifier->bit;
        at += modifier->glyph.size();
    }
    if (held == 0)
        return {0, {}};
    const std::size_t length = keyLength(text.substr(at));
    if (length == 0 || leadingModifier(text.substr(at)))
        return {0, {}};
    return {at + length, modifiers(held) + keyName(text.substr(at, length))};
}

} // namespace

std::string modifiers(std::uint32_t hotKeyModifiers) {
    std::string text;
    for (const auto& modifier : kModifiers) {
        if (hotKeyModifiers & modifier.bit)
            text.append(modifier.name).append("+");
    }
    return text;
}

std::string fromGlyphs(std::string_view glyphs) {
    const auto [length, text] = readShortcut(glyphs);
    if (length == 0 || length != glyphs.size())
        return std::string(glyphs);
    return text;
}

std::string inText(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto [length, shortcut] = readShortcut(text.substr(at));
        if (length > 0) {
            out += shortcut;
            at += length;
            continue;
        }
        const std::size_t step = std::max<std::size_t>(1, codePointLength(text.substr(at)));
        out.append(text.substr(at, step));
        at += step;
    }
    return out;
}

} // namespace wrenfold::shortcuttext
