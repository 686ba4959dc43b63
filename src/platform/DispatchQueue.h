#pragma once

#include "platform/Scheduler.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace wrenfold::platform {

enum class QueueKind { serial, concurrent };
enum class QualityOfService { userInteractive, userInitiated, defaultQoS, utility, background };

// A labelled queue for blocking work. Labels are the bundle identifier followed by a purpose.
class DispatchQueue {
public:
    virtual ~DispatchQueue() = default;
    virtual const std::string& label() const = 0;
    virtual QueueKind kind() const = 0;
    // Runs `work` on the queue later; never blocks the caller.
    virtual void async(std::function<void()> work) = 0;
    // Runs `work` on the queue and waits for it. Called from inside the same queue it runs `work` inline,
    // where a naive serial queue would deadlock.
    virtual void sync(std::function<void()> work) = 0;
    // True only while the calling thread is running a block of this queue.
    virtual bool isCurrent() const = 0;

    // sync() that returns the block's value.
    template <class F> auto syncValue(F&& work) -> std::invoke_result_t<F&> {
        using R = std::invoke_result_t<F&>;
        if constexpr (std::is_void_v<R>) {
            sync(std::forward<F>(work));
        } else {
            std::optional<R> result;
            sync([&] { result.emplace(work()); });
            return std::move(*result);
        }
    }
};

// Makes queues. Host queues run on real threads; the simulated ones run when a test drains them.
class DispatchQueues {
public:
    virtual ~DispatchQueues() = default;
    virtual std::shared_ptr<DispatchQueue> make(std::string label, QueueKind kind,
                                                QualityOfService qos = QualityOfService::defaultQoS) = 0;
};

// Runs `work` on `queue`, then hands its result to `completion` on the main thread.
template <class Work, class Completion>
void asyncThenMain(DispatchQueue& queue, Scheduler& scheduler, Work work, Completion completion) {
    queue.async([&scheduler, work = std::move(work), completion = std::move(completion)]() mutable {
        if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
            work();
            scheduler.post([completion = std::move(completion)]() mutable { completion(); });
        } else {
            auto result = work();
            scheduler.post([completion = std::move(completion), result = std::move(result)]() mutable {
                completion(std::move(result));
            });
        }
    });
}

// asyncThenMain() whose completion is dropped once `owner`'s lifetime has ended.
template <class Work, class Completion>
void asyncThenMain(DispatchQueue& queue, Scheduler& scheduler, const LifetimeToken& owner, Work work,
                   Completion completion) {
    asyncThenMain(queue, scheduler, std::move(work), owner.guard(std::move(completion)));
}

namespace detail {
// The queue whose block the calling thread is running, if any; maintained by every queue implementation.
const DispatchQueue*& currentQueueSlot();

class CurrentQueueScope {
public:
    explicit CurrentQueueScope(const DispatchQueue* queue) : previous_(currentQueueSlot()) {
        currentQueueSlot() = queue;
    }
    ~CurrentQueueScope() { currentQueueSlot() = previous_; }
    CurrentQueueScope(const CurrentQueueScope&) = delete;
    CurrentQueueScope& operator=(const CurrentQueueScope&) = delete;

private:
    const DispatchQueue* previous_;
};
} // namespace detail

} // namespace wrenfold::platform
