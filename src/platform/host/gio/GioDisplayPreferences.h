#pragma once

#include "platform/DisplayPreferences.h"

namespace wrenfold::platform {

// The desktop's accessibility display options from GSettings: "org.gnome.desktop.interface" keys
// "enable-animations" and "high-contrast", or "org.gnome.desktop.a11y.interface" "high-contrast" where that
// holds it. A schema that is not installed leaves its options off.
class GioDisplayPreferences final : public DisplayPreferences {
public:
    AccessibilityDisplayOptions accessibilityDisplayOptions() const override;
    // "org.gnome.desktop.sound" "event-sounds".
    std::optional<bool> eventSounds() const override;
};

} // namespace wrenfold::platform
