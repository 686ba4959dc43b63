#pragma once

#include "platform/DispatchQueue.h"

#include <atomic>
#include <memory>

namespace wrenfold::platform {

class AllocatorPages;

// Queues on real threads: a serial queue has one worker, a concurrent one a small pool. A worker starts only
// when work finds no idle one, so the many queues built at start hold no thread until they are used. Workers
// then stay: what Qt and the libraries keep per thread (a worker's objects, its caches) lives as long as the
// queue, but for the allocator's cache of freed objects, which a worker hands back whenever its queue runs
// dry. Destroying a queue finishes the work already queued, then joins its threads.
class ThreadDispatchQueues final : public DispatchQueues {
public:
    // With `allocatorPages` (which outlives every queue made here), each worker moves to the allocator's
    // worker arena when it starts.
    explicit ThreadDispatchQueues(AllocatorPages* allocatorPages = nullptr)
        : allocatorPages_(allocatorPages) {}

    std::shared_ptr<DispatchQueue> make(std::string label, QueueKind kind, QualityOfService qos) override;
    // Worker threads alive now, over every queue made here.
    int workerCount() const { return workers_->load(); }

private:
    AllocatorPages* allocatorPages_;
    std::shared_ptr<std::atomic<int>> workers_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace wrenfold::platform
