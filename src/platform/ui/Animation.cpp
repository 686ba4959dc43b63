#include "platform/ui/Animation.h"

#include <algorithm>

namespace wrenfold::platform::ui {

TimeInterval Animation::duration() const {
    if (const auto* timed = std::get_if<Timed>(&body_))
        return std::max(timed->duration, 0.0);
    return std::get<Spring>(body_).settlingDuration();
}

double Animation::progress(TimeInterval elapsed) const {
    if (isFinished(elapsed))
        return 1;
    if (const auto* timed = std::get_if<Timed>(&body_))
        return timed->curve.progress(elapsed / timed->duration);
    return std::get<Spring>(body_).progress(elapsed);
}

} // namespace wrenfold::platform::ui
