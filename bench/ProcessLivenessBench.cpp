#include "platform/host/HostProcesses.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

using wrenfold::platform::HostProcesses;
using wrenfold::platform::Pid;

// Child processes that wait on one pipe until the benchmark is done with them: 200 are the applications of
// the 1,000-window desktop; at 1,000 the host watches its first 512 and asks signal 0 about the rest.
class IdleChildren {
public:
    explicit IdleChildren(int count) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        for (int i = 0; i < count; ++i) {
            const Pid pid = ::fork();
            if (pid == 0) {
                ::close(fds[1]);
                char byte;
                [[maybe_unused]] auto got = ::read(fds[0], &byte, 1);
                ::_exit(0);
            }
            if (pid > 0)
                pids_.push_back(pid);
        }
        ::close(fds[0]);
        release_ = fds[1];
    }
    ~IdleChildren() {
        ::close(release_);
        for (const Pid pid : pids_)
            ::waitpid(pid, nullptr, 0);
    }
    IdleChildren(const IdleChildren&) = delete;
    IdleChildren& operator=(const IdleChildren&) = delete;

    const std::vector<Pid>& pids() const { return pids_; }

private:
    std::vector<Pid> pids_;
    int release_ = -1;
};

// The pass's liveness check as it was: signal 0 to each process.
void BM_LivenessBySignalZero(benchmark::State& state) {
    const IdleChildren children(static_cast<int>(state.range(0)));
    const HostProcesses processes;
    for (auto _ : state) {
        std::size_t alive = 0;
        for (const Pid pid : children.pids())
            alive += processes.isAlive(pid) ? 1 : 0;
        benchmark::DoNotOptimize(alive);
    }
}
BENCHMARK(BM_LivenessBySignalZero)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The pass's liveness check now: one question for the set, answered from the exits since the last one.
void BM_LivenessByExitWatch(benchmark::State& state) {
    const IdleChildren children(static_cast<int>(state.range(0)));
    const HostProcesses processes;
    for (auto _ : state)
        benchmark::DoNotOptimize(processes.notAlive(children.pids()));
}
BENCHMARK(BM_LivenessByExitWatch)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
