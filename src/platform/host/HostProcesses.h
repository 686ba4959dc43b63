#pragma once

#include "platform/ProcessSignals.h"
#include "platform/Processes.h"
#include "platform/host/ProcessExitWatch.h"

#include <filesystem>
#include <mutex>
#include <unordered_map>

namespace wrenfold::platform {

// The machine's process table. A start time is the kernel's "starttime" of /proc/<pid>/stat (clock ticks
// after boot) added to the boot time ("btime" of /proc/stat), so it is a date with the resolution of one
// clock tick. The boot time is read once: it moves when the wall clock is stepped, and a start time that
// moved with it would make every running process look replaced. Liveness is kill(pid, 0); a set of pids
// asked again and again (the tracker's pass) is watched for exits instead, so that it costs one epoll_wait.
//
// Reading /proc/<pid>/stat walks the process file system, and the tracker asks for the same few processes'
// start times several times a second. So a start time is kept with a pidfd of the process it was read for
// and given again while that pidfd says the process has not exited (one poll); an exited process's entry is
// dropped and its pid read again, so a reused pid is never answered with the old process's time.
class HostProcesses final : public Processes, public ProcessSignals {
public:
    enum class StartTimes {
        // Kept while the process lives: only for the table of this machine's processes.
        kept,
        // Read every time.
        readEachTime,
    };

    // `procRoot`: where the process table is mounted; tests point it at a fixture. Start times are kept only
    // for the real table, unless a test asks for it with a fixture whose pids are live processes.
    explicit HostProcesses(std::filesystem::path procRoot = "/proc");
    HostProcesses(std::filesystem::path procRoot, StartTimes startTimes);
    ~HostProcesses() override;
    HostProcesses(const HostProcesses&) = delete;
    HostProcesses& operator=(const HostProcesses&) = delete;

    std::optional<ProcessStartTime> startTime(Pid pid) const override;
    bool isAlive(Pid pid) const override;
    // From the state /proc/<pid>/stat gives.
    bool hasExited(Pid pid) const override;
    std::optional<Pid> parent(Pid pid) const override;
    std::vector<Pid> notAlive(std::span<const Pid> pids) const override;
    // Read once: window lift names its own process on every scan.
    Pid currentPid() const override { return currentPid_; }
    std::optional<std::int64_t> bootTime() const override { return bootTime_; }
    // Same owner as this process, and /proc/<pid>/exe the same file as ours (or, once ours or its was
    // replaced on disk, the same path).
    bool runsThisProgram(Pid pid) const override;
    // Through a pidfd opened before the start time is compared, so a pid reused meanwhile is never signalled.
    bool signal(const ProcessIdentity& process, int number) const override;

private:
    struct KnownProcess {
        int pidfd = -1;
        ProcessStartTime startTime;
    };

    std::optional<ProcessStartTime> readStartTime(Pid pid) const;
    std::optional<ProcessStartTime> keptStartTime(Pid pid) const;
    void keep(Pid pid, int pidfd, ProcessStartTime startTime) const;
    // The kept entry of the pid, with the lock held.
    KnownProcess* knownEntry(Pid pid) const;

    std::filesystem::path procRoot_;
    std::optional<std::int64_t> bootTime_;
    long ticksPerSecond_;
    bool keepsStartTimes_;
    Pid currentPid_;
    mutable std::mutex knownLock_;
    // Hashed: the frontmost poll asks for the front process's start time twice a second, each time with the
    // table out of the caches, where a walk down a tree misses at every level.
    mutable std::unordered_map<Pid, KnownProcess> known_;
    // The entry asked for last, while it is kept: the same process is asked again and again (the front one),
    // and its entry is then one line away rather than a bucket and a chain. Entries stay where they are when
    // the table grows; this is dropped with every entry dropped.
    mutable std::pair<Pid, KnownProcess*> lastAsked_{0, nullptr};
    mutable std::mutex exitWatchLock_;
    mutable ProcessExitWatch exitWatch_;
};

} // namespace wrenfold::platform
