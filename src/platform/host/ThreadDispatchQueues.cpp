#include "platform/host/ThreadDispatchQueues.h"

#include <algorithm>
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
    ThreadDispatchQueue(std::string label, QueueKind kind) : label_(std::move(label)), kind_(kind) {
        const unsigned workers =
            kind == QueueKind::serial ? 1u : std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
        for (unsigned i = 0; i < workers; ++i) {
            threads_.emplace_back([this] { run(); });
        }
    }

    ~ThreadDispatchQueue() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& thread : threads_) {
            thread.join();
        }
    }

    const std::string& label() const override { return label_; }
    QueueKind kind() const override { return kind_; }

    void async(std::function<void()> work) override {
        {
            std::lock_guard lock(mutex_);
            pending_.push_back(std::move(work));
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
        detail::CurrentQueueScope scope(this);
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
                if (pending_.empty()) {
                    return;
                }
                work = std::move(pending_.front());
                pending_.pop_front();
            }
            work();
        }
    }

    std::string label_;
    QueueKind kind_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> pending_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace

std::shared_ptr<DispatchQueue> ThreadDispatchQueues::make(std::string label, QueueKind kind,
                                                          QualityOfService) {
    return std::make_shared<ThreadDispatchQueue>(std::move(label), kind);
}

} // namespace wrenfold::platform
