#pragma once

#include "platform/DispatchQueue.h"
#include "platform/Time.h"

#include <atomic>
#include <memory>

namespace wrenfold::platform {

// Queues on real threads: a serial queue has one worker, a concurrent one a small pool. Workers start when
// work arrives and end after `idleLifetime` seconds without any, so the many queues built at start cost no
// thread (and no allocator cache) while they have nothing to do. Destroying a queue finishes the work
// already queued, then joins its threads.
class ThreadDispatchQueues final : public DispatchQueues {
public:
    static constexpr TimeInterval kIdleLifetime = 15.0;

    explicit ThreadDispatchQueues(TimeInterval idleLifetime = kIdleLifetime);
    std::shared_ptr<DispatchQueue> make(std::string label, QueueKind kind, QualityOfService qos) override;
    // Worker threads alive now, over every queue made here.
    int workerCount() const { return workers_->load(); }

private:
    TimeInterval idleLifetime_;
    std::shared_ptr<std::atomic<int>> workers_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace wrenfold::platform
