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
};

} // namespace wrenfold::platform
