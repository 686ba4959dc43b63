#include "platform/host/ProcessExitWatch.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/epoll.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace wrenfold::platform {

ProcessExitWatch::ProcessExitWatch(std::size_t maximumWatched)
    : epoll_(::epoll_create1(EPOLL_CLOEXEC)), maximumWatched_(maximumWatched) {}

ProcessExitWatch::~ProcessExitWatch() {
    for (const auto& [pid, watched] : watched_)
        ::close(watched.pidfd);
    if (epoll_ >= 0)
        ::close(epoll_);
}

bool ProcessExitWatch::isTaken(Pid pid) {
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

std::vector<Pid> ProcessExitWatch::notAlive(std::span<const Pid> pids) {
    forgetAllBut(pids);
    const auto exits = exited();
    std::vector<Pid> gone;
    for (const Pid pid : pids) {
        if (pid < 1) {
            gone.push_back(pid);
            continue;
        }
        if (const auto it = watched_.find(pid); it != watched_.end()) {
            if (!std::ranges::binary_search(exits, pid))
                continue;
            forget(it);
        }
        // A pidfd opens only while the pid is taken, so a watched process's exit is confirmed here too: a
        // zombie or a new process with its pid is watched again.
        if (!watch(pid) && !isTaken(pid))
            gone.push_back(pid);
    }
    return gone;
}

void ProcessExitWatch::forgetAllBut(std::span<const Pid> pids) {
    ++call_;
    std::size_t asked = 0;
    for (const Pid pid : pids) {
        if (const auto it = watched_.find(pid);
            it != watched_.end() && std::exchange(it->second.call, call_) != call_)
            ++asked;
    }
    if (asked == watched_.size())
        return;
    for (auto it = watched_.begin(); it != watched_.end();)
        it = it->second.call == call_ ? std::next(it) : forget(it);
}

std::vector<Pid> ProcessExitWatch::exited() {
    std::vector<Pid> pids;
    if (watched_.empty())
        return pids;
    ready_.resize(watched_.size());
    int count;
    do {
        count = ::epoll_wait(epoll_, ready_.data(), static_cast<int>(ready_.size()), 0);
    } while (count < 0 && errno == EINTR);
    for (int i = 0; i < count; ++i)
        pids.push_back(static_cast<Pid>(ready_[static_cast<std::size_t>(i)].data.u64));
    std::ranges::sort(pids);
    return pids;
}

bool ProcessExitWatch::watch(Pid pid) {
    if (epoll_ < 0 || watched_.size() >= maximumWatched_)
        return false;
    // Fails for a pid no process has, and for a thread that does not lead its process: signal 0 answers.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0)
        return false;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = static_cast<std::uint64_t>(pid);
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, pidfd, &event) != 0) {
        ::close(pidfd);
        return false;
    }
    watched_.emplace(pid, Watched{pidfd, call_});
    return true;
}

ProcessExitWatch::WatchedMap::iterator ProcessExitWatch::forget(WatchedMap::iterator it) {
    // Removed before it is closed: a child forked meanwhile may hold the pidfd until it executes.
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, it->second.pidfd, nullptr);
    ::close(it->second.pidfd);
    return watched_.erase(it);
}

} // namespace wrenfold::platform
