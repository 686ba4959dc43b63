#include "platform/sim/VirtualScheduler.h"

#include "platform/sim/VirtualClock.h"

#include <algorithm>
#include <limits>

namespace wrenfold::platform {

std::shared_ptr<std::atomic<bool>> VirtualScheduler::schedule(TimeInterval deadline, TimeInterval interval,
                                                              std::function<void()> work) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(mutex_);
    entries_.emplace(Key{deadline, nextSequence_++}, Entry{std::move(work), cancelled, interval});
    return cancelled;
}

void VirtualScheduler::post(std::function<void()> work) {
    schedule(clock_.uptime(), 0, std::move(work));
}

TimerHandle VirtualScheduler::after(TimeInterval delay, std::function<void()> work) {
    return TimerHandle(schedule(clock_.uptime() + std::max(0.0, delay), 0, std::move(work)));
}

TimerHandle VirtualScheduler::every(TimeInterval interval, std::function<void()> work) {
    const TimeInterval period = std::max(interval, 1e-6);
    return TimerHandle(schedule(clock_.uptime() + period, period, std::move(work)));
}

bool VirtualScheduler::runOneUpTo(TimeInterval limit) {
    Entry entry;
    TimeInterval deadline = 0;
    {
        std::lock_guard lock(mutex_);
        for (;;) {
            if (entries_.empty())
                return false;
            auto it = entries_.begin();
            if (std::get<0>(it->first) > limit)
                return false;
            deadline = std::get<0>(it->first);
            entry = std::move(it->second);
            entries_.erase(it);
            if (!entry.cancelled->load())
                break;
        }
        if (entry.interval > 0) {
            // Keep the cadence: the next firing is one interval after this deadline.
            entries_.emplace(Key{deadline + entry.interval, nextSequence_++},
                             Entry{entry.work, entry.cancelled, entry.interval});
        }
    }
    clock_.advanceTo(deadline);
    entry.work();
    return true;
}

std::size_t VirtualScheduler::runDue() {
    std::size_t count = 0;
    while (runOneUpTo(clock_.uptime())) {
        ++count;
    }
    return count;
}

void VirtualScheduler::advance(TimeInterval interval) {
    const TimeInterval target = clock_.uptime() + std::max(0.0, interval);
    while (runOneUpTo(target)) {
    }
    clock_.advanceTo(target);
}

bool VirtualScheduler::runNext() {
    return runOneUpTo(std::numeric_limits<TimeInterval>::infinity());
}

std::size_t VirtualScheduler::pendingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const auto& kv) { return !kv.second.cancelled->load(); }));
}

} // namespace wrenfold::platform
