#include "platform/FreePageRelease.h"

#include "platform/AllocatorPages.h"
#include "platform/Clock.h"

namespace wrenfold::platform {

FreePageRelease::FreePageRelease(const Clock& clock, Scheduler& scheduler, AllocatorPages& pages)
    : clock_(clock), scheduler_(scheduler), pages_(pages) {}

void FreePageRelease::noteActivity() {
    lastActivity_ = clock_.uptime();
    // One timer at a time: a busy desktop moves the check on rather than arming one per change.
    if (!check_.isActive())
        check_ = scheduler_.after(kQuietPeriod, [this] { checkWhenQuiet(); });
}

void FreePageRelease::checkWhenQuiet() {
    check_.cancel();
    const TimeInterval quietFor = clock_.uptime() - lastActivity_.value_or(0);
    if (quietFor < kQuietPeriod) {
        check_ = scheduler_.after(kQuietPeriod - quietFor, [this] { checkWhenQuiet(); });
        return;
    }
    if (letGoOfSpares_)
        letGoOfSpares_();
    pages_.returnFreePages();
}

} // namespace wrenfold::platform
