#pragma once

#include "platform/Scheduler.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>

namespace wrenfold::platform {

class VirtualClock;

// Main-thread work in virtual time: nothing runs until the test advances the clock or runs what is due.
// Due work fires in deadline order, ties in the order it was scheduled. post() may come from any thread.
class VirtualScheduler final : public Scheduler {
public:
    explicit VirtualScheduler(VirtualClock& clock) : clock_(clock) {}

    using Scheduler::post;
    void post(std::function<void()> work) override;
    TimerHandle after(TimeInterval delay, std::function<void()> work) override;
    TimerHandle every(TimeInterval interval, std::function<void()> work) override;

    // Runs everything due now, including work that it schedules for now. Returns how many ran.
    std::size_t runDue();
    // Moves time forward by `interval`, firing each piece of work at its deadline on the way.
    void advance(TimeInterval interval);
    // Advances to the next deadline and runs it; false when nothing is scheduled.
    bool runNext();
    // Number of live (not cancelled) pieces of work scheduled.
    std::size_t pendingCount() const;

private:
    struct Entry {
        std::function<void()> work;
        std::shared_ptr<std::atomic<bool>> cancelled;
        TimeInterval interval = 0; // > 0: repeating
    };
    using Key = std::tuple<TimeInterval, std::uint64_t>;

    std::shared_ptr<std::atomic<bool>> schedule(TimeInterval deadline, TimeInterval interval,
                                                std::function<void()> work);
    // Runs the earliest entry with a deadline at or before `limit`; false when there is none.
    bool runOneUpTo(TimeInterval limit);

    VirtualClock& clock_;
    mutable std::mutex mutex_;
    std::map<Key, Entry> entries_;
    std::uint64_t nextSequence_ = 0;
};

} // namespace wrenfold::platform
