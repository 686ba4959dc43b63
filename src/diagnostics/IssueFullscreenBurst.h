#pragma once

#include "diagnostics/IssueLogEntry.h"

#include <vector>

namespace wrenfold {

// The show and hide history of one display unit around full screen. The fourth toggle within 10 seconds
// reports one issue; the burst reports again only after its toggles have thinned to three or fewer.
struct IssueFullscreenBurst {
    static constexpr platform::TimeInterval kWindow = 10;
    static constexpr int kToggles = 4;

    // The unit's last hide was caused by full screen.
    bool fullscreenHide = false;
    // The toggles of the last 10 seconds, oldest first.
    std::vector<platform::Date> times;
    bool reported = false;

    // `fullscreen`: the unit's hide reasons include full screen. A hide for full screen is one toggle, and so
    // is the show that follows it; a hide for another reason counts nothing.
    std::optional<IssueOccurrence> noteHide(bool visible, bool fullscreen, platform::Date now);
};

} // namespace wrenfold
