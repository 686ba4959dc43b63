#include "platform/host/ThreadDispatchQueues.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace wrenfold::platform {

namespace {

class ThreadDispatchQueue final : public DispatchQueue {
public:
    ThreadDispatchQueue(std::string label, QueueKind kind, TimeInterval idleLifetime,
                        std::shared_ptr<std::atomic<int>> liveWorkers)
        : label_(std::move(label)), kind_(kind),
          maxWorkers_(kind == QueueKind::serial ? 1u
                                                : std::clamp(std::thread::hardware_concurrency(), 2u, 4u)),
          idleLifetime_(idleLifetime), liveWorkers_(std::move(liveWorkers)) {}

    ~ThreadDispatchQueue() override {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            threads = std::move(threads_);
            threads.insert(threads.end(), std::make_move_iterator(retired_.begin()),
                           std::make_move_iterator(retired_.end()));
            retired_.clear();
        }
        wake_.notify_all();
        for (auto& thread : threads) {
            thread.join();
        }
    }

    const std::string& label() const override { return label_; }
    QueueKind kind() const override { return kind_; }

    void async(std::function<void()> work) override {
        std::vector<std::thread> finished;
        {
            std::lock_guard lock(mutex_);
            pending_.push_back(std::move(work));
            finished = std::move(retired_);
            retired_.clear();
            // A worker starts only when no idle one will take the work.
            if (pending_.size() > idle_ && threads_.size() < maxWorkers_) {
                liveWorkers_->fetch_add(1);
                threads_.emplace_back([this] { run(); });
            }
        }
        wake_.notify_one();
        for (auto& thread : finished) {
            thread.join();
        }
    }

    void sync(std::function<void()> work) override {
        if (isCurrent()) {
            work();
            return;
        }
        std::promise<void> done;
        auto finished = done.get_future();
        async([&] {
            work();
            done.set_value();
        });
        finished.wait();
    }

    bool isCurrent() const override { return detail::currentQueueSlot() == this; }

private:
    void run() {
        detail::CurrentQueueScope scope(this);
        const auto lifetime = std::chrono::duration<double>(idleLifetime_);
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex_);
                ++idle_;
                wake_.wait_for(lock, lifetime, [this] { return stopping_ || !pending_.empty(); });
                --idle_;
                if (pending_.empty()) {
                    retire();
                    return;
                }
                work = std::move(pending_.front());
                pending_.pop_front();
            }
            work();
        }
    }

    // Called with the lock held: the thread hands its own handle over to be joined by the next caller of
    // async() or by the destructor, since no thread can join itself.
    void retire() {
        liveWorkers_->fetch_sub(1);
        if (stopping_)
            return; // the destructor holds every handle already
        const auto self = std::ranges::find(threads_, std::this_thread::get_id(), &std::thread::get_id);
        retired_.push_back(std::move(*self));
        threads_.erase(self);
    }

    std::string label_;
    QueueKind kind_;
    const unsigned maxWorkers_;
    const TimeInterval idleLifetime_;
    std::shared_ptr<std::atomic<int>> liveWorkers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> pending_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
    std::vector<std::thread> retired_;
};

} // namespace

ThreadDispatchQueues::ThreadDispatchQueues(TimeInterval idleLifetime) : idleLifetime_(idleLifetime) {}

std::shared_ptr<DispatchQueue> ThreadDispatchQueues::make(std::string label, QueueKind kind,
                                                          QualityOfService) {
    return std::make_shared<ThreadDispatchQueue>(std::move(label), kind, idleLifetime_, workers_);
}

} // namespace wrenfold::platform
