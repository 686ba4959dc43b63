#include "platform/x11/X11Keys.h"

#include "platform/ui/KeyCodes.h"

#include <X11/keysym.h>
#include <xcb/xcb_keysyms.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace wrenfold::platform::x11 {

namespace {

// Keysyms of keys that type no character, and the Qt key of each.
constexpr std::array<std::pair<std::uint32_t, int>, 16> kSpecialKeys{{
    {XK_Return, Qt::Key_Return},
    {XK_KP_Enter, Qt::Key_Enter},
    {XK_Tab, Qt::Key_Tab},
    {XK_ISO_Left_Tab, Qt::Key_Backtab},
    {XK_BackSpace, Qt::Key_Backspace},
    {XK_Escape, Qt::Key_Escape},
    {XK_Help, Qt::Key_Help},
    {XK_Home, Qt::Key_Home},
    {XK_End, Qt::Key_End},
    {XK_Prior, Qt::Key_PageUp},
    {XK_Next, Qt::Key_PageDown},
    {XK_Delete, Qt::Key_Delete},
    {XK_Left, Qt::Key_Left},
    {XK_Right, Qt::Key_Right},
    {XK_Up, Qt::Key_Up},
    {XK_Down, Qt::Key_Down},
}};

std::optional<int> qtKeyOf(std::uint32_t keysym) {
    // Printable ASCII keysyms are their characters, and so are Qt's keys (letters in upper case).
    if (keysym >= XK_space && keysym <= XK_asciitilde)
        return std::toupper(static_cast<int>(keysym));
    if (keysym >= XK_F1 && keysym <= XK_F20)
        return Qt::Key_F1 + static_cast<int>(keysym - XK_F1);
    for (const auto& [sym, qtKey] : kSpecialKeys) {
        if (sym == keysym)
            return qtKey;
    }
    return std::nullopt;
}

} // namespace

namespace keys {

std::optional<std::uint32_t> virtualKeyCode(std::uint32_t keysym) {
    const auto qtKey = qtKeyOf(keysym);
    return qtKey ? ui::KeyCodes::virtualKeyCode(*qtKey) : std::nullopt;
}

std::optional<std::uint32_t> keysymOf(std::uint32_t code) {
    // A key that types a character without modifiers is named by that character's keysym.
    if (const auto typed = ui::KeyCodes::unmodifiedCharacters(code))
        return static_cast<unsigned char>(typed->front());
    for (std::uint32_t sym = XK_F1; sym <= XK_F20; ++sym) {
        if (virtualKeyCode(sym) == code)
            return sym;
    }
    for (const auto& [sym, qtKey] : kSpecialKeys) {
        if (virtualKeyCode(sym) == code)
            return sym;
    }
    return std::nullopt;
}

std::uint64_t modifierFlag(std::uint32_t keysym) {
    switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R:
        return kShift;
    case XK_Control_L:
    case XK_Control_R:
        return kCommand;
    case XK_Super_L:
    case XK_Super_R:
        return kControl;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
        return kOption;
    default:
        return 0;
    }
}

} // namespace keys

X11Keyboard::X11Keyboard(xcb_connection_t* connection) : symbols_(xcb_key_symbols_alloc(connection)) {}

X11Keyboard::~X11Keyboard() {
    xcb_key_symbols_free(symbols_);
}

std::uint32_t X11Keyboard::keysym(xcb_keycode_t keycode) const {
    return symbols_ ? xcb_key_symbols_get_keysym(symbols_, keycode, 0) : XCB_NO_SYMBOL;
}

std::optional<std::uint32_t> X11Keyboard::virtualKeyCode(xcb_keycode_t keycode) const {
    return keys::virtualKeyCode(keysym(keycode));
}

std::uint64_t X11Keyboard::modifierFlag(xcb_keycode_t keycode) const {
    return keys::modifierFlag(keysym(keycode));
}

std::vector<xcb_keycode_t> X11Keyboard::keycodesOf(std::uint32_t code) const {
    const auto sym = keys::keysymOf(code);
    std::vector<xcb_keycode_t> found;
    if (!symbols_ || !sym)
        return found;
    if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, *sym)) {
        for (const xcb_keycode_t* c = codes; *c != XCB_NO_SYMBOL; ++c)
            found.push_back(*c);
        std::free(codes);
    }
    return found;
}

void X11Keyboard::mappingChanged(xcb_mapping_notify_event_t* event) {
    if (symbols_)
        xcb_refresh_keyboard_mapping(symbols_, event);
}

} // namespace wrenfold::platform::x11
