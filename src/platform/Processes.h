#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace wrenfold::platform {

using Pid = std::int32_t;

// When a process started, as the kernel reports it: seconds and microseconds since 1970. Compared whole;
// its only use is telling two processes that shared a pid apart.
struct ProcessStartTime {
    std::int64_t seconds = 0;
    std::int32_t microseconds = 0;

    auto operator<=>(const ProcessStartTime&) const = default;
};

// One process over time: a pid alone is reused by the system, the pid with its start time is not.
struct ProcessIdentity {
    Pid pid = 0;
    std::optional<ProcessStartTime> startTime;

    bool operator==(const ProcessIdentity&) const = default;

    // The same process only when the pids match and both start times were read and are equal: an unreadable
    // start time never vouches for a process, not even against itself.
    bool isSameProcess(const ProcessIdentity& other) const {
        return pid == other.pid && startTime.has_value() && other.startTime.has_value() &&
               *startTime == *other.startTime;
    }
};

// The kernel's process table. Safe to call from any thread.
class Processes {
public:
    virtual ~Processes() = default;

    // The start time of the process that now has `pid`; nothing for a pid below 1 (without asking the kernel)
    // or when no process has it.
    virtual std::optional<ProcessStartTime> startTime(Pid pid) const = 0;
    // Signal-0 semantics: false for a pid below 1; otherwise true unless the kernel says no such process
    // (a process we may not signal, and one that has exited but was not reaped yet, count as alive).
    virtual bool isAlive(Pid pid) const = 0;
    // Whether the process that had `pid` is gone: no process has the pid, or the one that has it has exited
    // and waits to be reaped (which isAlive still counts). A host that cannot tell a zombie answers as
    // isAlive.
    virtual bool hasExited(Pid pid) const { return !isAlive(pid); }
    // The process that started it (or adopted it once that one ended); nothing for pid 1, for a pid no
    // process has, and where the host cannot tell.
    virtual std::optional<Pid> parent(Pid pid) const {
        (void)pid;
        return std::nullopt;
    }
    // The pids of `pids` that isAlive would answer false for, in the order given. A host may watch the pids
    // asked until a call leaves them out, so that a set asked again and again costs little more than the
    // exits since the last call.
    virtual std::vector<Pid> notAlive(std::span<const Pid> pids) const {
        std::vector<Pid> gone;
        for (const Pid pid : pids) {
            if (!isAlive(pid))
                gone.push_back(pid);
        }
        return gone;
    }
    // This process's own pid.
    virtual Pid currentPid() const = 0;
    // When the system booted, in whole seconds since 1970, as the kernel recorded it; nothing when it cannot
    // be read. Unlike the wall date less the uptime, it does not move when the wall clock is stepped or the
    // machine sleeps.
    virtual std::optional<std::int64_t> bootTime() const = 0;

    ProcessIdentity identity(Pid pid) const { return {pid, startTime(pid)}; }
    // True while `remembered`'s pid still belongs to the process it was taken from.
    bool isStillRunning(const ProcessIdentity& remembered) const {
        return remembered.isSameProcess(identity(remembered.pid));
    }
};

} // namespace wrenfold::platform
