#include "diagnostics/IssueFullscreenBurst.h"

#include <algorithm>

namespace wrenfold {

std::optional<IssueOccurrence> IssueFullscreenBurst::noteHide(bool visible, bool fullscreen,
                                                              platform::Date now) {
    // A time after `now` (the clock was set back) is dropped along with the old ones.
    std::erase_if(times,
                  [&](platform::Date time) { return now.timeIntervalSince(time) > kWindow || time > now; });
    bool toggled = false;
    if (visible) {
        toggled = fullscreenHide;
        fullscreenHide = false;
    } else {
        fullscreenHide = fullscreen;
        toggled = fullscreen;
    }
    if (toggled) {
        times.push_back(now);
    }
    const int count = static_cast<int>(times.size());
    if (count < kToggles) {
        reported = false;
    }
    if (!toggled || count < kToggles || reported) {
        return std::nullopt;
    }
    reported = true;
    IssueOccurrence occurrence{IssueKind::fullscreenFlapping, {}};
    occurrence.detail.toggles = count;
    return occurrence;
}

} // namespace wrenfold
