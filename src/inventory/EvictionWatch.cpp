#include "inventory/EvictionWatch.h"

#include <utility>

namespace wrenfold {

EvictionWatch::EvictionWatch(platform::Scheduler& scheduler, Identity identity, Check check)
    : scheduler_(scheduler), identity_(std::move(identity)), check_(std::move(check)) {
    scheduleNext();
}

void EvictionWatch::scheduleNext() {
    // The timer's work holds its own copy of the check: a check that evicts the application destroys this
    // watch while it runs, and the lifetime token tells the work not to touch it afterwards.
    timer_ = scheduler_.after(kDelays[checks_], [this, check = check_, owner = lifetime_.token()] {
        ++checks_;
        const bool again = check(identity_);
        if (!owner.isAlive())
            return;
        if (again && checks_ < kDelays.size())
            scheduleNext();
        else
            timer_.cancel();
    });
}

} // namespace wrenfold
