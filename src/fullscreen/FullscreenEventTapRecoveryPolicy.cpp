#include "fullscreen/FullscreenEventTapRecoveryPolicy.h"

#include <algorithm>

namespace wrenfold {

bool FullscreenEventTapRecoveryPolicy::shouldReenable(platform::TimeInterval now) {
    if (isFused)
        return false;
    std::erase_if(disableTimes, [now](platform::TimeInterval time) { return now - time > 60; });
    if (disableTimes.size() < 3) {
        disableTimes.push_back(now);
        return true;
    }
    isFused = true;
    return false;
}

} // namespace wrenfold
