#pragma once

#include "platform/Time.h"

#include <optional>

namespace wrenfold::platform {

// How a thread's life has gone so far: the time it ran on a CPU, and the time it was ready to run but
// waited for one (the system's run queue). What is neither it spent asleep or blocked.
struct ThreadTimes {
    TimeInterval onCpu = 0;
    TimeInterval waitingForCpu = 0;
};

// The scheduler's account of the thread that first asks, so that a late main loop can tell the time the
// machine gave to other work from its own.
class ThreadSchedule {
public:
    virtual ~ThreadSchedule() = default;
    // Totals since the thread started; none where the system does not keep them. Only ever called on the
    // thread of the first call.
    virtual std::optional<ThreadTimes> times() = 0;
};

} // namespace wrenfold::platform
