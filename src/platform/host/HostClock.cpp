#include "platform/host/HostClock.h"

#include <chrono>
#include <thread>
#include <time.h>

namespace wrenfold::platform {

TimeInterval HostClock::uptime() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

TimeInterval HostClock::mediaTime() const {
    return uptime();
}

Date HostClock::now() const {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return Date{std::chrono::duration<double>(since).count()};
}

void HostClock::sleep(TimeInterval interval) {
    if (interval > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(interval));
    }
}

} // namespace wrenfold::platform
