#include "model/HoverPollThrottle.h"

namespace wrenfold {

HoverPollThrottle::Answer HoverPollThrottle::request(platform::TimeInterval now) {
    const platform::TimeInterval sinceLastRun = now - lastRunAt;
    if (sinceLastRun >= minInterval) {
        lastRunAt = now;
        return {Answer::Kind::runNow, 0};
    }
    if (trailingScheduled)
        return {Answer::Kind::drop, 0};
    trailingScheduled = true;
    return {Answer::Kind::scheduleTrailing, minInterval - sinceLastRun};
}

void HoverPollThrottle::trailingRunFired(platform::TimeInterval now) {
    trailingScheduled = false;
    lastRunAt = now;
}

void HoverPollThrottle::reset() {
    lastRunAt = -std::numeric_limits<platform::TimeInterval>::infinity();
    trailingScheduled = false;
}

} // namespace wrenfold
