#pragma once

#include "platform/Processes.h"

#include <filesystem>

namespace wrenfold::platform {

// The machine's process table. A start time is the kernel's "starttime" of /proc/<pid>/stat (clock ticks
// after boot) added to the boot time ("btime" of /proc/stat), so it is a date with the resolution of one
// clock tick. The boot time is read once: it moves when the wall clock is stepped, and a start time that
// moved with it would make every running process look replaced. Liveness is kill(pid, 0).
class HostProcesses final : public Processes {
public:
    // `procRoot`: where the process table is mounted; tests point it at a fixture.
    explicit HostProcesses(std::filesystem::path procRoot = "/proc");

    std::optional<ProcessStartTime> startTime(Pid pid) const override;
    bool isAlive(Pid pid) const override;
    Pid currentPid() const override;
    std::optional<std::int64_t> bootTime() const override { return bootTime_; }

private:
    std::filesystem::path procRoot_;
    std::optional<std::int64_t> bootTime_;
    long ticksPerSecond_;
};

} // namespace wrenfold::platform
