#include "platform/host/ThreadDispatchQueues.h"

#include "platform/AllocatorPages.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

namespace wrenfold::platform {

namespace {

class ThreadDispatchQueue final : public DispatchQueue {
public:
    ThreadDispatchQueue(std::string label, QueueKind kind, std::shared_ptr<std::atomic<int>> liveWorkers,
                        AllocatorPages* allocatorPages, std::chrono::milliseconds idleLimit)
        : label_(std::move(label)), kind_(kind),
          maxWorkers_(kind == QueueKind::serial ? 1u
                                                : std::clamp(std::thread::hardware_concurrency(), 2u, 4u)),
          liveWorkers_(std::move(liveWorkers)), allocatorPages_(allocatorPages), idleLimit_(idleLimit) {}

    ~ThreadDispatchQueue() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& thread : threads_) {
            thread.join();
        }
        liveWorkers_->fetch_sub(static_cast<int>(threads_.size()));
    }

    const std::string& label() const override { return label_; }
    QueueKind kind() const override { return kind_; }

    void async(std::function<void()> work) override {
        {
            std::lock_guard lock(mutex_);
            pending_.push_back(std::move(work));
            // A worker starts only when no idle one will take the work.
            if (pending_.size() > idle_ && threads_.size() < maxWorkers_) {
                liveWorkers_->fetch_add(1);
                threads_.emplace_back([this] { run(); });
            }
        }
        wake_.notify_one();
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
        if (allocatorPages_)
            allocatorPages_->useWorkerArena();
        detail::CurrentQueueScope scope(this);
        nameThisThread();
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex_);
                ++idle_;
                const bool woken =
                    wake_.wait_for(lock, idleLimit_, [this] { return stopping_ || !pending_.empty(); });
                --idle_;
                if (!woken) {
                    retire();
                    return;
                }
                if (pending_.empty()) {
                    return;
                }
                work = std::move(pending_.front());
                pending_.pop_front();
            }
            work();
            work = nullptr;
            // A worker about to wait hands its cache of freed objects back, so that the many workers that
            // mostly wait (most ran once, at start) do not each keep theirs for as long as they wait.
            if (allocatorPages_ && isDrained())
                allocatorPages_->releaseThreadCache();
        }
    }

    // A worker idle for the whole limit ends, under the lock, so work queued after it finds no idle worker
    // and starts another. Its thread is detached and leaves the list: nothing of the queue is touched after
    // the lock is let go, so the queue may be destroyed meanwhile.
    void retire() {
        const auto self = std::ranges::find(threads_, std::this_thread::get_id(), &std::thread::get_id);
        if (self == threads_.end())
            return;
        self->detach();
        threads_.erase(self);
        liveWorkers_->fetch_sub(1);
    }

    bool isDrained() {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

    // The label's last part (the kernel keeps 15 bytes), so profilers and /proc tell the workers apart.
    void nameThisThread() const {
        const auto dot = label_.rfind('.');
        const auto name = label_.substr(dot == std::string::npos ? 0 : dot + 1, 15);
        pthread_setname_np(pthread_self(), name.c_str());
    }

    std::string label_;
    QueueKind kind_;
    const unsigned maxWorkers_;
    std::shared_ptr<std::atomic<int>> liveWorkers_;
    AllocatorPages* allocatorPages_;
    const std::chrono::milliseconds idleLimit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> pending_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
    // async() adds to it and a retiring worker takes itself out (both under the lock); the destructor reads
    // it after the workers stopped.
    std::vector<std::thread> threads_;
};

} // namespace

std::shared_ptr<DispatchQueue> ThreadDispatchQueues::make(std::string label, QueueKind kind,
                                                          QualityOfService) {
    return std::make_shared<ThreadDispatchQueue>(std::move(label), kind, workers_, allocatorPages_,
                                                 idleLimit_);
}

} // namespace wrenfold::platform
