#pragma once

#include "platform/DispatchQueue.h"

#include <deque>
#include <mutex>
#include <vector>

namespace wrenfold::platform {

// A queue whose async work runs only when the test drains it, so ordering is deterministic. sync() runs
// its block on the calling thread, marked as being on this queue; on a serial queue the blocks queued
// before it run first, as they would on a real one.
class ManualDispatchQueue final : public DispatchQueue {
public:
    ManualDispatchQueue(std::string label, QueueKind kind) : label_(std::move(label)), kind_(kind) {}

    const std::string& label() const override { return label_; }
    QueueKind kind() const override { return kind_; }
    void async(std::function<void()> work) override;
    void sync(std::function<void()> work) override;
    bool isCurrent() const override { return detail::currentQueueSlot() == this; }

    // Runs queued work, including work queued while draining. Returns how many blocks ran.
    std::size_t drain();
    std::size_t pendingCount() const;

private:
    void runBlock(const std::function<void()>& work);

    std::string label_;
    QueueKind kind_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> pending_;
    std::recursive_mutex runMutex_;
};

class ManualDispatchQueues final : public DispatchQueues {
public:
    std::shared_ptr<DispatchQueue> make(std::string label, QueueKind kind, QualityOfService qos) override;

    // Drains every queue made so far until all are empty. Returns how many blocks ran.
    std::size_t drainAll();
    // The first queue made with this label, if any.
    std::shared_ptr<ManualDispatchQueue> queue(std::string_view label) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<ManualDispatchQueue>> queues_;
};

} // namespace wrenfold::platform
