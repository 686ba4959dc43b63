#pragma once

#include "platform/ThreadSchedule.h"

namespace wrenfold::platform {

// Reads the kernel's scheduling statistics of the thread that first asks (/proc/thread-self/schedstat: time
// on a CPU and time waiting on the run queue, in nanoseconds). The file stays open, so each reading is one
// read; none when the kernel keeps no such statistics.
class HostThreadSchedule final : public ThreadSchedule {
public:
    HostThreadSchedule() = default;
    ~HostThreadSchedule() override;
    HostThreadSchedule(const HostThreadSchedule&) = delete;
    HostThreadSchedule& operator=(const HostThreadSchedule&) = delete;

    std::optional<ThreadTimes> times() override;

private:
    // -1 before the first call, -2 once the file proved unreadable.
    int fd_ = -1;
};

} // namespace wrenfold::platform
