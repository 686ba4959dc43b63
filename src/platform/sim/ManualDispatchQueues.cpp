#include "platform/sim/ManualDispatchQueues.h"

namespace wrenfold::platform {

void ManualDispatchQueue::async(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

void ManualDispatchQueue::sync(std::function<void()> work) {
    // As on a real serial queue, a block sent from outside waits for the blocks queued before it.
    if (kind_ == QueueKind::serial && !isCurrent()) {
        drain();
    }
    runBlock(work);
}

void ManualDispatchQueue::runBlock(const std::function<void()>& work) {
    // A serial queue runs one block at a time; the recursive lock lets a block sync onto its own queue.
    std::unique_lock<std::recursive_mutex> serial;
    if (kind_ == QueueKind::serial) {
        serial = std::unique_lock(runMutex_);
    }
    detail::CurrentQueueScope scope(this);
    work();
}

std::size_t ManualDispatchQueue::drain() {
    std::size_t count = 0;
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty())
                return count;
            work = std::move(pending_.front());
            pending_.pop_front();
        }
        runBlock(work);
        ++count;
    }
}

std::size_t ManualDispatchQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

std::shared_ptr<DispatchQueue> ManualDispatchQueues::make(std::string label, QueueKind kind,
                                                          QualityOfService) {
    auto queue = std::make_shared<ManualDispatchQueue>(std::move(label), kind);
    std::lock_guard lock(mutex_);
    queues_.push_back(queue);
    return queue;
}

std::size_t ManualDispatchQueues::drainAll() {
    std::size_t total = 0;
    for (;;) {
        std::vector<std::shared_ptr<ManualDispatchQueue>> queues;
        {
            std::lock_guard lock(mutex_);
            queues = queues_;
        }
        std::size_t ran = 0;
        for (auto& queue : queues) {
            ran += queue->drain();
        }
        if (ran == 0)
            return total;
        total += ran;
    }
}

std::shared_ptr<ManualDispatchQueue> ManualDispatchQueues::queue(std::string_view label) const {
    std::lock_guard lock(mutex_);
    for (const auto& queue : queues_) {
        if (queue->label() == label)
            return queue;
    }
    return nullptr;
}

} // namespace wrenfold::platform
