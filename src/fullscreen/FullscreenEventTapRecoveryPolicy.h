#pragma once

#include "platform/Time.h"

#include <vector>

namespace wrenfold {

// Whether to switch a tap back on after the system switched it off: at most three times within any 60 s; the
// fourth time inside the window fuses the policy for good, so a tap the system keeps killing stays off.
struct FullscreenEventTapRecoveryPolicy {
    std::vector<platform::TimeInterval> disableTimes;
    bool isFused = false;

    bool shouldReenable(platform::TimeInterval now);
};

} // namespace wrenfold
