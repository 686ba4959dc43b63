#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wrenfold {

// A system-wide shortcut: the platform's virtual key code, the service's modifier mask, the glyphs the user
// sees and the hot key's identity (signature and id). Equal when all five fields are.
struct GlobalHotKeyShortcut {
    // "CvHk" as one big-endian 32-bit code: the signature of every hot key of the taskbar.
    static constexpr std::uint32_t kSignature = 0x4376486B;
    static constexpr std::uint32_t kID = 1;

    std::uint32_t keyCode = 0;
    std::uint32_t carbonModifiers = 0;
    std::string displayGlyphs;
    std::uint32_t signature = kSignature;
    std::uint32_t id = kID;

    bool operator==(const GlobalHotKeyShortcut&) const = default;

    // D with command, shift and option: "⌥⇧⌘D".
    static GlobalHotKeyShortcut defaultShortcut();
};

// The modifiers as glyphs, in the order control, option, shift, command; empty for none.
std::string carbonModifierGlyphs(std::uint32_t modifiers);

// The glyph of a named key (arrows, Space, Return, Enter, Tab, Home, End, pages, F1 to F12), else the
// upper-case characters; nothing for function-key or control characters.
std::optional<std::string> hotKeyKeyGlyph(std::uint32_t keyCode,
                                          const std::optional<std::string>& characters);

enum class HotKeyShortcutVerdict { missingModifier, optionOnly, reservedBySystem, forbiddenKey, accepted };

// Whether a recorded shortcut can work as the system-wide hot key.
HotKeyShortcutVerdict hotKeyShortcutVerdict(std::uint32_t keyCode, std::uint32_t modifiers);

} // namespace wrenfold
