#pragma once

#include "platform/Processes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

struct epoll_event;

namespace wrenfold::platform {

// Answers which of a set of processes are gone, as kill(pid, 0) would, without asking the kernel about each
// one that lives: a pid asked is watched by a pidfd in an epoll set, and a call takes the exits from one
// epoll_wait. A pidfd reports its process's exit, while signal 0 still finds a zombie and a pid that a new
// process took, so after an exit the pid is watched again where it is still taken (a pidfd opens only then),
// and signal 0 answers where no pidfd opens.
// A pid left out of a call is no longer watched. Beyond `maximumWatched` pids, or where pidfds are missing,
// a pid is asked with signal 0 each time. Not thread-safe.
class ProcessExitWatch {
public:
    explicit ProcessExitWatch(std::size_t maximumWatched);
    ~ProcessExitWatch();
    ProcessExitWatch(const ProcessExitWatch&) = delete;
    ProcessExitWatch& operator=(const ProcessExitWatch&) = delete;

    std::vector<Pid> notAlive(std::span<const Pid> pids);
    // Whether some process or thread has the pid, as signal 0 tells it: one we may not signal counts.
    static bool isTaken(Pid pid);

private:
    struct Watched {
        int pidfd = -1;
        // The call that last asked for it.
        std::uint64_t call = 0;
    };
    using WatchedMap = std::unordered_map<Pid, Watched>;

    // Leaves room for the pids asked now.
    void forgetAllBut(std::span<const Pid> pids);
    // The pids whose watched process exited since they were watched.
    std::vector<Pid> exited();
    // Whether the pid was watched; false leaves it to signal 0.
    bool watch(Pid pid);
    WatchedMap::iterator forget(WatchedMap::iterator it);

    int epoll_;
    std::size_t maximumWatched_;
    WatchedMap watched_;
    std::uint64_t call_ = 0;
    std::vector<epoll_event> ready_;
};

} // namespace wrenfold::platform
