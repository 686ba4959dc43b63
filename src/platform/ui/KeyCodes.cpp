#include "platform/ui/KeyCodes.h"

#include "platform/HotKeys.h"

#include <array>
#include <utility>

namespace wrenfold::platform::ui {

namespace {

struct KeyEntry {
    int qtKey;
    std::uint32_t code;
    // What the key types without modifiers; 0 for none.
    char character;
};

// The ANSI layout's virtual key codes.
constexpr std::array kKeys{
    KeyEntry{Qt::Key_A, 0, 'a'},
    KeyEntry{Qt::Key_S, 1, 's'},
    KeyEntry{Qt::Key_D, 2, 'd'},
    KeyEntry{Qt::Key_F, 3, 'f'},
    KeyEntry{Qt::Key_H, 4, 'h'},
    KeyEntry{Qt::Key_G, 5, 'g'},
    KeyEntry{Qt::Key_Z, 6, 'z'},
    KeyEntry{Qt::Key_X, 7, 'x'},
    KeyEntry{Qt::Key_C, 8, 'c'},
    KeyEntry{Qt::Key_V, 9, 'v'},
    KeyEntry{Qt::Key_B, 11, 'b'},
    KeyEntry{Qt::Key_Q, 12, 'q'},
    KeyEntry{Qt::Key_W, 13, 'w'},
    KeyEntry{Qt::Key_E, 14, 'e'},
    KeyEntry{Qt::Key_R, 15, 'r'},
    KeyEntry{Qt::Key_Y, 16, 'y'},
    KeyEntry{Qt::Key_T, 17, 't'},
    KeyEntry{Qt::Key_1, 18, '1'},
    KeyEntry{Qt::Key_2, 19, '2'},
    KeyEntry{Qt::Key_3, 20, '3'},
    KeyEntry{Qt::Key_4, 21, '4'},
    KeyEntry{Qt::Key_6, 22, '6'},
    KeyEntry{Qt::Key_5, 23, '5'},
    KeyEntry{Qt::Key_Equal, 24, '='},
    KeyEntry{Qt::Key_9, 25, '9'},
    KeyEntry{Qt::Key_7, 26, '7'},
    KeyEntry{Qt::Key_Minus, 27, '-'},
    KeyEntry{Qt::Key_8, 28, '8'},
    KeyEntry{Qt::Key_0, 29, '0'},
    KeyEntry{Qt::Key_BracketRight, 30, ']'},
    KeyEntry{Qt::Key_O, 31, 'o'},
    KeyEntry{Qt::Key_U, 32, 'u'},
    KeyEntry{Qt::Key_BracketLeft, 33, '['},
    KeyEntry{Qt::Key_I, 34, 'i'},
    KeyEntry{Qt::Key_P, 35, 'p'},
    KeyEntry{Qt::Key_Return, 36, 0},
    KeyEntry{Qt::Key_L, 37, 'l'},
    KeyEntry{Qt::Key_J, 38, 'j'},
    KeyEntry{Qt::Key_Apostrophe, 39, '\''},
    KeyEntry{Qt::Key_K, 40, 'k'},
    KeyEntry{Qt::Key_Semicolon, 41, ';'},
    KeyEntry{Qt::Key_Backslash, 42, '\\'},
    KeyEntry{Qt::Key_Comma, 43, ','},
    KeyEntry{Qt::Key_Slash, 44, '/'},
    KeyEntry{Qt::Key_N, 45, 'n'},
    KeyEntry{Qt::Key_M, 46, 'm'},
    KeyEntry{Qt::Key_Period, 47, '.'},
    KeyEntry{Qt::Key_Tab, 48, 0},
    KeyEntry{Qt::Key_Backtab, 48, 0},
    KeyEntry{Qt::Key_Space, 49, ' '},
    KeyEntry{Qt::Key_QuoteLeft, 50, '`'},
    KeyEntry{Qt::Key_Backspace, 51, 0},
    KeyEntry{Qt::Key_Escape, 53, 0},
    KeyEntry{Qt::Key_Enter, 76, 0},
    KeyEntry{Qt::Key_F17, 64, 0},
    KeyEntry{Qt::Key_F18, 79, 0},
    KeyEntry{Qt::Key_F19, 80, 0},
    KeyEntry{Qt::Key_F20, 90, 0},
    KeyEntry{Qt::Key_F5, 96, 0},
    KeyEntry{Qt::Key_F6, 97, 0},
    KeyEntry{Qt::Key_F7, 98, 0},
    KeyEntry{Qt::Key_F3, 99, 0},
    KeyEntry{Qt::Key_F8, 100, 0},
    KeyEntry{Qt::Key_F9, 101, 0},
    KeyEntry{Qt::Key_F11, 103, 0},
    KeyEntry{Qt::Key_F13, 105, 0},
    KeyEntry{Qt::Key_F16, 106, 0},
    KeyEntry{Qt::Key_F14, 107, 0},
    KeyEntry{Qt::Key_F10, 109, 0},
    KeyEntry{Qt::Key_F12, 111, 0},
    KeyEntry{Qt::Key_F15, 113, 0},
    KeyEntry{Qt::Key_Help, 114, 0},
    KeyEntry{Qt::Key_Home, 115, 0},
    KeyEntry{Qt::Key_PageUp, 116, 0},
    KeyEntry{Qt::Key_Delete, 117, 0},
    KeyEntry{Qt::Key_F4, 118, 0},
    KeyEntry{Qt::Key_End, 119, 0},
    KeyEntry{Qt::Key_F2, 120, 0},
    KeyEntry{Qt::Key_PageDown, 121, 0},
    KeyEntry{Qt::Key_F1, 122, 0},
    KeyEntry{Qt::Key_Left, 123, 0},
    KeyEntry{Qt::Key_Right, 124, 0},
    KeyEntry{Qt::Key_Down, 125, 0},
    KeyEntry{Qt::Key_Up, 126, 0},
};

// Qt reports a symbol typed with Shift as that symbol; it is still the key below it.
constexpr std::array<std::pair<int, int>, 21> kShiftedSymbols{{
    {Qt::Key_Exclam, Qt::Key_1},
    {Qt::Key_At, Qt::Key_2},
    {Qt::Key_NumberSign, Qt::Key_3},
    {Qt::Key_Dollar, Qt::Key_4},
    {Qt::Key_Percent, Qt::Key_5},
    {Qt::Key_AsciiCircum, Qt::Key_6},
    {Qt::Key_Ampersand, Qt::Key_7},
    {Qt::Key_Asterisk, Qt::Key_8},
    {Qt::Key_ParenLeft, Qt::Key_9},
    {Qt::Key_ParenRight, Qt::Key_0},
    {Qt::Key_Underscore, Qt::Key_Minus},
    {Qt::Key_Plus, Qt::Key_Equal},
    {Qt::Key_BraceLeft, Qt::Key_BracketLeft},
    {Qt::Key_BraceRight, Qt::Key_BracketRight},
    {Qt::Key_Bar, Qt::Key_Backslash},
    {Qt::Key_Colon, Qt::Key_Semicolon},
    {Qt::Key_QuoteDbl, Qt::Key_Apostrophe},
    {Qt::Key_Less, Qt::Key_Comma},
    {Qt::Key_Greater, Qt::Key_Period},
    {Qt::Key_Question, Qt::Key_Slash},
    {Qt::Key_AsciiTilde, Qt::Key_QuoteLeft},
}};

} // namespace

std::optional<std::uint32_t> KeyCodes::virtualKeyCode(int qtKey) {
    for (const auto& [shifted, base] : kShiftedSymbols) {
        if (shifted == qtKey) {
            qtKey = base;
            break;
        }
    }
    for (const auto& entry : kKeys) {
        if (entry.qtKey == qtKey)
            return entry.code;
    }
    return std::nullopt;
}

std::uint32_t KeyCodes::hotKeyModifiers(Qt::KeyboardModifiers modifiers) {
    std::uint32_t mask = 0;
    if (modifiers.testFlag(Qt::ControlModifier))
        mask |= kHotKeyCommand;
    if (modifiers.testFlag(Qt::ShiftModifier))
        mask |= kHotKeyShift;
    if (modifiers.testFlag(Qt::AltModifier))
        mask |= kHotKeyOption;
    if (modifiers.testFlag(Qt::MetaModifier))
        mask |= kHotKeyControl;
    return mask;
}

std::optional<std::string> KeyCodes::unmodifiedCharacters(std::uint32_t virtualKeyCode) {
    for (const auto& entry : kKeys) {
        if (entry.code == virtualKeyCode && entry.character != 0)
            return std::string(1, entry.character);
    }
    return std::nullopt;
}

} // namespace wrenfold::platform::ui
