#pragma once

#include "platform/DispatchQueue.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace wrenfold::platform {

class AllocatorPages;

// Queues on real threads: a serial queue has one worker, a concurrent one a small pool. A worker starts only
// when work finds no idle one, so the many queues built at start hold no thread until they are used. A worker
// hands the allocator's cache of freed objects back whenever its queue runs dry, and ends once it has waited
// `idleLimit` without work: most queues run at start or after a change and then wait for good, and each idle
// thread kept its touched stack and what the C library, the allocator and Qt keep per thread. Destroying a
// queue finishes the work already queued, then joins its threads.
class ThreadDispatchQueues final : public DispatchQueues {
public:
    // With `allocatorPages` (which outlives every queue made here), each worker moves to the allocator's
    // worker arena when it starts.
    explicit ThreadDispatchQueues(AllocatorPages* allocatorPages = nullptr,
                                  std::chrono::milliseconds idleLimit = kIdleLimit)
        : allocatorPages_(allocatorPages), idleLimit_(idleLimit) {}

    // Longer than the inventory's 5 s pass, so the workers of work that recurs at rest stay.
    static constexpr std::chrono::milliseconds kIdleLimit{10'000};

    std::shared_ptr<DispatchQueue> make(std::string label, QueueKind kind, QualityOfService qos) override;
    // Worker threads alive now, over every queue made here.
    int workerCount() const { return workers_->load(); }

private:
    AllocatorPages* allocatorPages_;
    std::chrono::milliseconds idleLimit_;
    std::shared_ptr<std::atomic<int>> workers_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace wrenfold::platform
