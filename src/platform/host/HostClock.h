#pragma once

#include "platform/Clock.h"

namespace wrenfold::platform {

// The machine's clocks: CLOCK_MONOTONIC for uptime and media time, the system clock for dates.
class HostClock final : public Clock {
public:
    TimeInterval uptime() const override;
    TimeInterval mediaTime() const override;
    Date now() const override;
    void sleep(TimeInterval interval) override;
};

} // namespace wrenfold::platform
