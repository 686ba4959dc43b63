#pragma once

#include <optional>

namespace wrenfold::platform {

// The accessibility display options the desktop's settings hold.
struct AccessibilityDisplayOptions {
    // Animations are off.
    bool reduceMotion = false;
    bool highContrast = false;
    bool operator==(const AccessibilityDisplayOptions&) const = default;
};

// The desktop's display settings; main thread.
class DisplayPreferences {
public:
    virtual ~DisplayPreferences() = default;
    virtual AccessibilityDisplayOptions accessibilityDisplayOptions() const = 0;
    // Whether the desktop plays event sounds (a sound for an action); none where it keeps no such switch.
    virtual std::optional<bool> eventSounds() const { return std::nullopt; }
};

} // namespace wrenfold::platform
