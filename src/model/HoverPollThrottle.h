#pragma once

#include "platform/Time.h"

#include <limits>

namespace wrenfold {

// Limits hover polling to 30 runs a second, with one trailing run so that the last request is never lost.
class HoverPollThrottle {
public:
    struct Answer {
        enum class Kind { runNow, scheduleTrailing, drop };
        Kind kind = Kind::drop;
        platform::TimeInterval delay = 0; // for scheduleTrailing: seconds until the trailing run
        bool operator==(const Answer&) const = default;
    };

    // `now` is media-clock time.
    Answer request(platform::TimeInterval now);
    // The scheduled trailing run is due; the caller runs the poll.
    void trailingRunFired(platform::TimeInterval now);
    void reset();

    platform::TimeInterval minInterval = 1.0 / 30.0;
    platform::TimeInterval lastRunAt = -std::numeric_limits<platform::TimeInterval>::infinity();
    bool trailingScheduled = false;
};

} // namespace wrenfold
