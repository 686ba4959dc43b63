#pragma once

#include "platform/DisplayPreferences.h"

namespace wrenfold::platform {

// Display settings a test gives.
class FixedDisplayPreferences final : public DisplayPreferences {
public:
    explicit FixedDisplayPreferences(AccessibilityDisplayOptions options,
                                     std::optional<bool> eventSounds = std::nullopt)
        : options_(options), eventSounds_(eventSounds) {}
    AccessibilityDisplayOptions accessibilityDisplayOptions() const override { return options_; }
    std::optional<bool> eventSounds() const override { return eventSounds_; }

private:
    AccessibilityDisplayOptions options_;
    std::optional<bool> eventSounds_;
};

} // namespace wrenfold::platform
