#include "platform/sim/VirtualClock.h"

namespace wrenfold::platform {

VirtualClock::VirtualClock(TimeInterval uptime, Date date)
    : uptime_(uptime), dateOffset_(date.secondsSince1970 - uptime) {}

void VirtualClock::advance(TimeInterval interval) {
    if (interval <= 0)
        return;
    TimeInterval current = uptime_.load();
    while (!uptime_.compare_exchange_weak(current, current + interval)) {
    }
}

void VirtualClock::advanceTo(TimeInterval uptime) {
    TimeInterval current = uptime_.load();
    while (uptime > current && !uptime_.compare_exchange_weak(current, uptime)) {
    }
}

} // namespace wrenfold::platform
