#pragma once

#include "platform/Clock.h"

#include <atomic>

namespace wrenfold::platform {

// Time that moves only when told to. sleep() advances it, so paced loops on worker queues run instantly.
class VirtualClock final : public Clock {
public:
    // Uptime starts at 1000 s and the date at 2026-01-01T00:00:00Z unless given.
    explicit VirtualClock(TimeInterval uptime = 1000.0, Date date = Date{1767225600.0});

    TimeInterval uptime() const override { return uptime_.load(); }
    TimeInterval mediaTime() const override { return uptime_.load(); }
    Date now() const override { return Date{dateOffset_.load() + uptime_.load()}; }
    void sleep(TimeInterval interval) override { advance(interval); }

    // Moves every clock forward.
    void advance(TimeInterval interval);
    // Moves uptime to `uptime` if that is later.
    void advanceTo(TimeInterval uptime);
    // Steps the wall date alone, as a user changing the time does; uptime is untouched.
    void stepDate(TimeInterval interval) { dateOffset_ = dateOffset_.load() + interval; }

private:
    std::atomic<TimeInterval> uptime_;
    std::atomic<double> dateOffset_;
};

} // namespace wrenfold::platform
