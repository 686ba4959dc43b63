#pragma once

#include "platform/Scheduler.h"
#include "platform/Time.h"

#include <functional>
#include <optional>
#include <utility>

namespace wrenfold::platform {

class AllocatorPages;
class Clock;

// Gives the allocator's kept free pages back once the program's work has been quiet for a while. The
// allocator keeps freed pages because the periodic passes rebuild their lists in about the same memory
// (giving them back on a decay faults them in again every pass); what a burst of work (thousands of windows
// arriving) freed stays resident, though, until it is given back once here. The passes then fault in their
// own working set once, which is cheaper than asking how much is kept: jemalloc's statistics fill blocks of
// its own for every arena the first time they are read (about 0.1 MiB resident on the demo desktop). Rest
// gains no wake-up: the check runs only after activity, one timer at a time. Main thread only.
class FreePageRelease {
public:
    // Quiet for this long after the latest activity, the kept pages are given back.
    static constexpr TimeInterval kQuietPeriod = 20.0;

    FreePageRelease(const Clock& clock, Scheduler& scheduler, AllocatorPages& pages);
    FreePageRelease(const FreePageRelease&) = delete;
    FreePageRelease& operator=(const FreePageRelease&) = delete;

    // Work happened that may have freed much: the check waits for quiet after it.
    void noteActivity();
    // Told at every check once the work has been quiet, before the kept pages are given back: what keeps
    // memory only for its next burst of work (storage it builds in again, caches it fills again) lets it go
    // here, so that it goes back with the rest.
    void setLetGoOfSpares(std::function<void()> letGo) { letGoOfSpares_ = std::move(letGo); }

private:
    void checkWhenQuiet();

    const Clock& clock_;
    Scheduler& scheduler_;
    AllocatorPages& pages_;
    std::optional<TimeInterval> lastActivity_;
    TimerHandle check_;
    std::function<void()> letGoOfSpares_;
};

} // namespace wrenfold::platform
