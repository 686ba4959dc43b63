#pragma once

#include "platform/Scheduler.h"
#include "platform/ThreadSchedule.h"

#include <optional>

namespace wrenfold {

class HoverTrace;

namespace platform {
class Clock;
}

// Ticks every 8 ms on the main thread and reports to the hover trace how late each tick came, so a gap of
// 20 ms or more between two ticks shows as one "stall" line. Runs only while the hover trace is on. With the
// main thread's schedule, each tick also reads the thread's scheduling totals (one small read), so that a
// stall's line tells the time the thread waited for a CPU taken by other work from its own.
class MainLoopStallProbe {
public:
    static constexpr platform::TimeInterval kInterval = 0.008;

    MainLoopStallProbe(platform::Scheduler& scheduler, platform::Clock& clock, HoverTrace& trace,
                       platform::ThreadSchedule* schedule = nullptr);

    bool isRunning() const { return timer_.isActive(); }
    void stop() { timer_.cancel(); }

private:
    void tick();

    platform::Clock& clock_;
    HoverTrace& trace_;
    platform::ThreadSchedule* schedule_;
    platform::TimeInterval expected_ = 0;
    // The thread's totals at the last tick.
    std::optional<platform::ThreadTimes> lastTimes_;
    platform::TimerHandle timer_;
};

} // namespace wrenfold
