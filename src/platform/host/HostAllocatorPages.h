#pragma once

#include "platform/AllocatorPages.h"

#include <cstddef>
#include <mutex>
#include <optional>

namespace wrenfold::platform {

// The allocator this process runs on: jemalloc when the executable links it (found at run time, so the
// libraries and tests built without it work unchanged), otherwise the C library's. Main thread only, but for
// `useWorkerArena`, `releaseThreadCache` and `useThreadCache`, which any thread calls for itself.
class HostAllocatorPages final : public AllocatorPages {
public:
    HostAllocatorPages();

    void returnFreePages() override;
    void useWorkerArena() override;
    void releaseThreadCache() override;

    // Gives the calling thread a cache of freed objects of its own. The executable's allocator starts every
    // thread without one: the toolkit's and GLib's threads (the X and D-Bus readers, the settings' and GLib's
    // workers) allocate now and then, yet each filled a cache of 30 to 140 KB it then kept while it waited.
    // The threads that allocate on every change ask for theirs (the main thread, the X event readers and the
    // queue workers), and so do the start's readers (the first reading of the windows, the fonts, the desktop
    // entries, the icon themes), which otherwise make the first panel wait on the arena's locks. Any thread,
    // for itself; does nothing on the C library's allocator.
    static void useThreadCache();

private:
    using Mallctl = int (*)(const char*, void*, std::size_t*, void*, std::size_t);
    // jemalloc's control entry; none on the C library's allocator.
    Mallctl mallctl_ = nullptr;
    // The workers' arena, made by the first worker that asks; none when it could not be made.
    std::once_flag workerArenaMade_;
    std::optional<unsigned> workerArena_;
};

} // namespace wrenfold::platform
