#include "windowlift/LiftTask.h"

#include <utility>

namespace wrenfold {

void LiftTask::whenFinished(std::function<void()> then) {
    if (finished_) {
        then();
        return;
    }
    waiters_.push_back(std::move(then));
}

void LiftTask::finish() {
    if (finished_)
        return;
    finished_ = true;
    for (auto& waiter : std::exchange(waiters_, {}))
        waiter();
}

void afterAll(std::vector<LiftTaskRef> tasks, std::function<void()> then) {
    if (tasks.empty()) {
        then();
        return;
    }
    const auto first = tasks.front();
    tasks.erase(tasks.begin());
    first->whenFinished([rest = std::move(tasks), then = std::move(then)]() mutable {
        afterAll(std::move(rest), std::move(then));
    });
}

} // namespace wrenfold
