#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace wrenfold {

// One piece of window-lift work (a window's lift write, a restore pass) whose steps run off the main thread
// and whose end is marked on the main thread. Others wait for that end without blocking: a new write of a
// window waits for the cancelled ones before it touches the window, and quitting waits for the restore.
// Cancellation is cooperative: the work looks at isCancelled() between its steps.
class LiftTask {
public:
    void cancel() { cancelled_.store(true); }
    bool isCancelled() const { return cancelled_.load(); }

    // Main thread only.
    bool isFinished() const { return finished_; }
    // Runs `then` on the main thread when the task has finished; at once when it already has.
    void whenFinished(std::function<void()> then);
    // Marks the end and runs the waiters, in the order they came.
    void finish();

private:
    std::atomic<bool> cancelled_{false};
    bool finished_ = false;
    std::vector<std::function<void()>> waiters_;
};

using LiftTaskRef = std::shared_ptr<LiftTask>;

// Runs `then` once every task of the list has finished, waiting for them one after another in list order.
void afterAll(std::vector<LiftTaskRef> tasks, std::function<void()> then);

} // namespace wrenfold
