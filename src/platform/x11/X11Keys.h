#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

struct _XCBKeySymbols;

namespace wrenfold::platform::x11 {

// X keysyms and the platform's virtual key codes and modifier bits (the codes stored shortcuts keep).
// The keysym a key types without modifiers names it; its virtual key code comes from the one table of Qt
// keys in the platform's kit, so a key means the same here as in a recorded shortcut.
//
// On this desktop Ctrl is Command, Super is Control and Alt (or Meta) is Option, as the toolkit maps them.
namespace keys {
// The InputEvent modifier bits (Shift 0x20000, Control 0x40000, Option 0x80000, Command 0x100000).
inline constexpr std::uint64_t kShift = 0x20000;
inline constexpr std::uint64_t kControl = 0x40000;
inline constexpr std::uint64_t kOption = 0x80000;
inline constexpr std::uint64_t kCommand = 0x100000;

// The virtual key code of a keysym; nothing for a key the table does not know.
std::optional<std::uint32_t> virtualKeyCode(std::uint32_t keysym);
// The keysym that types a virtual key code without modifiers (letters in lower case); nothing when none does.
std::optional<std::uint32_t> keysymOf(std::uint32_t virtualKeyCode);
// The modifier bit a modifier key's keysym holds down; 0 for any other key.
std::uint64_t modifierFlag(std::uint32_t keysym);
} // namespace keys

// The server's keyboard mapping, read on one connection: X key codes to virtual key codes and back.
// Follows the server's mapping changes when told of them. Use it from one thread at a time.
class X11Keyboard {
public:
    explicit X11Keyboard(xcb_connection_t* connection);
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // The keysym of the key's first column (what it types without modifiers).
    std::uint32_t keysym(xcb_keycode_t keycode) const;
    std::optional<std::uint32_t> virtualKeyCode(xcb_keycode_t keycode) const;
    std::uint64_t modifierFlag(xcb_keycode_t keycode) const;
    // Every X key code that types the virtual key code (a layout may have it on more than one key).
    std::vector<xcb_keycode_t> keycodesOf(std::uint32_t virtualKeyCode) const;
    // A MappingNotify from the server: the next lookups read the new mapping.
    void mappingChanged(xcb_mapping_notify_event_t* event);

private:
    _XCBKeySymbols* symbols_;
};

} // namespace wrenfold::platform::x11
