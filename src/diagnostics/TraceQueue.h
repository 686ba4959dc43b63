#pragma once

#include "platform/DispatchQueue.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace wrenfold {

// A trace's serial queue and the state only that queue touches, both made on the first use, so a trace
// that is never used makes neither.
template <class State> class TraceQueue {
public:
    TraceQueue(platform::DispatchQueues& queues, std::string label,
               std::function<std::shared_ptr<State>()> make)
        : queues_(queues), label_(std::move(label)), make_(std::move(make)) {}

    // Runs `work` on the queue later; callable from any thread.
    void run(std::function<void(State&)> work) {
        std::call_once(made_, [&] {
            state_ = make_();
            queue_ = queues_.make(label_, platform::QueueKind::serial);
        });
        queue_->async([state = state_, work = std::move(work)] { work(*state); });
    }

private:
    platform::DispatchQueues& queues_;
    std::string label_;
    std::function<std::shared_ptr<State>()> make_;
    std::once_flag made_;
    std::shared_ptr<State> state_;
    // Declared after state_ so that it goes first: a host queue finishes its blocks before the state goes.
    std::shared_ptr<platform::DispatchQueue> queue_;
};

} // namespace wrenfold
