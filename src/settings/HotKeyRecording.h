#pragma once

#include "stores/AppSettingsStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace wrenfold {

// What the hot-key recorder makes of a key pressed while it records: Escape cancels, a key that has a glyph
// is recorded with the modifiers held (none is fine: the settings refuse a bare key, not the recorder), and
// any other key is refused.
struct HotKeyRecording {
    static constexpr std::uint32_t kEscapeKeyCode = 53;

    struct Press {
        // Nothing: a key the platform's key table does not know.
        std::optional<std::uint32_t> keyCode;
        std::uint32_t modifiers = 0;
        // What the key types without modifiers.
        std::optional<std::string> characters;
    };
    struct Cancelled {
        bool operator==(const Cancelled&) const = default;
    };
    struct Refused {
        bool operator==(const Refused&) const = default;
    };
    using Outcome = std::variant<Cancelled, Refused, StoredHotKeyShortcut>;

    static Outcome handleKey(const Press& press);
    // The label while recording: the modifiers held, or the prompt when none is.
    static std::string recordingLabel(std::uint32_t modifiers);
};

} // namespace wrenfold
