#include "platform/host/HostAllocatorPages.h"

#include <dlfcn.h>
#include <malloc.h>

namespace wrenfold::platform {

namespace {
// jemalloc's name for every arena at once (MALLCTL_ARENAS_ALL).
constexpr const char* kPurgeAllArenas = "arena.4096.purge";
constexpr const char* kCreateArena = "arenas.create";
constexpr const char* kThreadArena = "thread.arena";
constexpr const char* kFlushThreadCache = "thread.tcache.flush";
constexpr const char* kEnableThreadCache = "thread.tcache.enabled";

using Mallctl = int (*)(const char*, void*, std::size_t*, void*, std::size_t);
Mallctl findMallctl() {
    return reinterpret_cast<Mallctl>(dlsym(RTLD_DEFAULT, "mallctl"));
}
} // namespace

HostAllocatorPages::HostAllocatorPages() : mallctl_(findMallctl()) {}

void HostAllocatorPages::useThreadCache() {
    static const Mallctl mallctl = findMallctl();
    if (!mallctl)
        return;
    bool enabled = true;
    mallctl(kEnableThreadCache, nullptr, nullptr, &enabled, sizeof(enabled));
}

void HostAllocatorPages::returnFreePages() {
    if (!mallctl_) {
        malloc_trim(0);
        return;
    }
    // The main thread's cache of freed objects goes back first, so that the pages only it kept in use are
    // among those purged. Purging every arena at once unmaps their free pages, so they leave the resident set
    // now rather than when the system runs short.
    mallctl_(kFlushThreadCache, nullptr, nullptr, nullptr, 0);
    mallctl_(kPurgeAllArenas, nullptr, nullptr, nullptr, 0);
}

void HostAllocatorPages::useWorkerArena() {
    if (!mallctl_)
        return;
    useThreadCache();
    // One arena all the workers share, beside the automatic ones the main, X reader and Qt threads
    // use: a worker otherwise lands in whichever automatic arena is least used when it starts, and each of
    // those keeps its own free pages of the captures its workers made.
    std::call_once(workerArenaMade_, [this] {
        unsigned arena = 0;
        std::size_t size = sizeof(arena);
        if (mallctl_(kCreateArena, &arena, &size, nullptr, 0) == 0)
            workerArena_ = arena;
    });
    if (!workerArena_)
        return;
    unsigned arena = *workerArena_;
    mallctl_(kThreadArena, nullptr, nullptr, &arena, sizeof(arena));
}

void HostAllocatorPages::releaseThreadCache() {
    // The C library's per-thread cache is a few small chunks; jemalloc's can hold tens of KB per thread.
    if (mallctl_)
        mallctl_(kFlushThreadCache, nullptr, nullptr, nullptr, 0);
}

} // namespace wrenfold::platform
