#pragma once

#include "platform/Scheduler.h"

namespace wrenfold {

class HoverTrace;

namespace platform {
class Clock;
}

// Ticks every 8 ms on the main thread and reports to the hover trace how late each tick came, so a gap of
// 20 ms or more between two ticks shows as one "stall" line. Runs only while the hover trace is on.
class MainLoopStallProbe {
public:
    static constexpr platform::TimeInterval kInterval = 0.008;

    MainLoopStallProbe(platform::Scheduler& scheduler, platform::Clock& clock, HoverTrace& trace);

    bool isRunning() const { return timer_.isActive(); }
    void stop() { timer_.cancel(); }

private:
    void tick();

    platform::Clock& clock_;
    HoverTrace& trace_;
    platform::TimeInterval expected_ = 0;
    platform::TimerHandle timer_;
};

} // namespace wrenfold
