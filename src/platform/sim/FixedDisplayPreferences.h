#pragma once

#include "platform/DisplayPreferences.h"

namespace wrenfold::platform {

// Display settings a test gives.
class FixedDisplayPreferences final : public DisplayPreferences {
public:
    explicit FixedDisplayPreferences(AccessibilityDisplayOptions options) : options_(options) {}
    AccessibilityDisplayOptions accessibilityDisplayOptions() const override { return options_; }

private:
    AccessibilityDisplayOptions options_;
};

} // namespace wrenfold::platform
