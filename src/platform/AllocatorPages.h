#pragma once

namespace wrenfold::platform {

// The memory allocator's free pages: those it keeps mapped after the program freed what was in them, so that
// the next allocations reuse them without faulting pages in again.
class AllocatorPages {
public:
    virtual ~AllocatorPages() = default;
    // Gives the pages of freed memory the allocator keeps resident for reuse back to the system.
    virtual void returnFreePages() = 0;
    // Moves the calling thread's allocations to the one arena every queue worker shares, so that what the
    // workers build and drop again (whole window-list captures) reuses one arena's free pages instead of
    // leaving a share in each. Any thread; does nothing on an allocator without arenas.
    virtual void useWorkerArena() = 0;
    // Hands the calling thread's cache of freed objects back to its arena, for a thread about to wait idle:
    // other threads of that arena reuse them, where the cache would hold them until the thread runs again.
    // Any thread; does nothing on an allocator without such caches.
    virtual void releaseThreadCache() = 0;
    // Unmaps the pages of the program's own code and read-only data (fonts and resources among them), which
    // the start and each burst of work fault in around what they run and which then stay mapped: they stay
    // in the system's file cache, clean, and map again from there, without a read, where next used. Main
    // thread; does nothing where the program's mappings cannot be found.
    virtual void returnProgramPages() = 0;
    // Both of the above, the allocator's free pages and the program's going back together, in one release
    // where the system takes them so. Main thread.
    virtual void returnAllPages() {
        returnFreePages();
        returnProgramPages();
    }
    // The work has begun again after the program's pages were returned: the pages mapped again meanwhile were
    // mapped by the wakes at rest, which would only map them again after every return, so they stay at the
    // next. Main thread.
    virtual void keepPagesUsedAtRest() {}
};

} // namespace wrenfold::platform
