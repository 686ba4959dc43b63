#include "platform/host/HostAllocatorPages.h"

#include "platform/host/PageReleaseBatch.h"
#include "platform/host/ProgramPages.h"

#include <dlfcn.h>
#include <malloc.h>

namespace wrenfold::platform {

namespace {
// jemalloc's name for every arena at once (MALLCTL_ARENAS_ALL).
constexpr const char* kPurgeAllArenas = "arena.4096.purge";
constexpr const char* kCreateArena = "arenas.create";
constexpr const char* kThreadArena = "thread.arena";
constexpr const char* kFlushThreadCache = "thread.tcache.flush";
// The one automatic arena (`narenas:1` in main.cpp).
constexpr const char* kAutomaticArenaHooks = "arena.0.extent_hooks";

// jemalloc's extent hooks (`extent_hooks_t` of its header, stable since 5.0): how an arena maps, commits,
// purges, splits and merges the page runs it manages. Each returns false on success.
struct ExtentHooks {
    void* (*alloc)(ExtentHooks*, void*, std::size_t, std::size_t, bool*, bool*, unsigned);
    bool (*dalloc)(ExtentHooks*, void*, std::size_t, bool, unsigned);
    void (*destroy)(ExtentHooks*, void*, std::size_t, bool, unsigned);
    bool (*commit)(ExtentHooks*, void*, std::size_t, std::size_t, std::size_t, unsigned);
    bool (*decommit)(ExtentHooks*, void*, std::size_t, std::size_t, std::size_t, unsigned);
    bool (*purgeLazy)(ExtentHooks*, void*, std::size_t, std::size_t, std::size_t, unsigned);
    bool (*purgeForced)(ExtentHooks*, void*, std::size_t, std::size_t, std::size_t, unsigned);
    bool (*split)(ExtentHooks*, void*, std::size_t, std::size_t, std::size_t, bool, unsigned);
    bool (*merge)(ExtentHooks*, void*, std::size_t, void*, std::size_t, bool, unsigned);
};

// A purge offers each free run to the arena's decommit hook first; a run decommitted is kept (retained) and
// committed again before any later use. jemalloc's own decommit refuses where the system overcommits, and the
// purge then unmaps the run with a `madvise` of its own, one TLB flush a run. These hooks take the decommit,
// hold the run's pages in the batch, and release the batch before any run is committed again and once the
// purge is over: the purge's few dozen runs go back in one call. Everything else is jemalloc's own.
ExtentHooks* defaultHooks = nullptr;
bool hooksInstalled = false;

// The allocator outlives every object of the program, so the batch its hooks use is never destroyed.
PageReleaseBatch& heldRuns() {
    static auto* const batch = new PageReleaseBatch;
    return *batch;
}

std::byte* at(void* address, std::size_t offset) {
    return static_cast<std::byte*>(address) + offset;
}

ExtentHooks batchedHooks{
    .alloc =
        [](ExtentHooks*, void* address, std::size_t size, std::size_t alignment, bool* zero, bool* commit,
           unsigned arena) {
            return defaultHooks->alloc(defaultHooks, address, size, alignment, zero, commit, arena);
        },
    // None: jemalloc then keeps the freed runs mapped, as its default does on Linux.
    .dalloc = nullptr,
    .destroy =
        [](ExtentHooks*, void* address, std::size_t size, bool committed, unsigned arena) {
            heldRuns().release(); // nothing held may be unmapped and mapped again by someone else
            defaultHooks->destroy(defaultHooks, address, size, committed, arena);
        },
    .commit =
        [](ExtentHooks*, void*, std::size_t, std::size_t, std::size_t, unsigned) {
            // The pages are mapped read-write all along (the system overcommits); only what is held must go
            // first, so that it cannot zero what the run is used for next.
            heldRuns().release();
            return false;
        },
    .decommit =
        [](ExtentHooks*, void* address, std::size_t, std::size_t offset, std::size_t length, unsigned) {
            heldRuns().hold(at(address, offset), length);
            return false;
        },
    .purgeLazy =
        [](ExtentHooks*, void* address, std::size_t size, std::size_t offset, std::size_t length,
           unsigned arena) {
            return !defaultHooks->purgeLazy ||
                   defaultHooks->purgeLazy(defaultHooks, address, size, offset, length, arena);
        },
    .purgeForced =
        [](ExtentHooks*, void* address, std::size_t size, std::size_t offset, std::size_t length,
           unsigned arena) {
            return !defaultHooks->purgeForced ||
                   defaultHooks->purgeForced(defaultHooks, address, size, offset, length, arena);
        },
    .split =
        [](ExtentHooks*, void* address, std::size_t size, std::size_t sizeA, std::size_t sizeB,
           bool committed, unsigned arena) {
            return !defaultHooks->split ||
                   defaultHooks->split(defaultHooks, address, size, sizeA, sizeB, committed, arena);
        },
    .merge =
        [](ExtentHooks*, void* addressA, std::size_t sizeA, void* addressB, std::size_t sizeB, bool committed,
           unsigned arena) {
            return !defaultHooks->merge ||
                   defaultHooks->merge(defaultHooks, addressA, sizeA, addressB, sizeB, committed, arena);
        },
};

constexpr const char* kEnableThreadCache = "thread.tcache.enabled";

using Mallctl = int (*)(const char*, void*, std::size_t*, void*, std::size_t);
Mallctl findMallctl() {
    return reinterpret_cast<Mallctl>(dlsym(RTLD_DEFAULT, "mallctl"));
}
} // namespace

HostAllocatorPages::HostAllocatorPages() : mallctl_(findMallctl()) {
    // One allocator a process: the first of these installs the hooks on the automatic arena.
    if (!mallctl_ || defaultHooks)
        return;
    heldRuns();
    ExtentHooks* previous = nullptr;
    std::size_t size = sizeof(previous);
    ExtentHooks* hooks = &batchedHooks;
    if (mallctl_(kAutomaticArenaHooks, &previous, &size, nullptr, 0) != 0 || !previous)
        return;
    defaultHooks = previous;
    hooksInstalled = mallctl_(kAutomaticArenaHooks, nullptr, nullptr, &hooks, sizeof(hooks)) == 0;
}

void HostAllocatorPages::useThreadCache() {
    static const Mallctl mallctl = findMallctl();
    if (!mallctl)
        return;
    bool enabled = true;
    mallctl(kEnableThreadCache, nullptr, nullptr, &enabled, sizeof(enabled));
}

void HostAllocatorPages::returnFreePages() {
    holdFreePages();
    heldRuns().release();
}

void HostAllocatorPages::holdFreePages() {
    if (!mallctl_) {
        malloc_trim(0);
        return;
    }
    // The main thread's cache of freed objects goes back first, so that the pages only it kept in use are
    // among those purged. Purging every arena at once unmaps their free pages (in the arenas with the batched
    // hooks at the batch's release), so they leave the resident set now rather than when the system runs
    // short.
    mallctl_(kFlushThreadCache, nullptr, nullptr, nullptr, 0);
    mallctl_(kPurgeAllArenas, nullptr, nullptr, nullptr, 0);
}

void HostAllocatorPages::returnProgramPages() {
    holdProgramPages();
    heldRuns().release();
}

void HostAllocatorPages::holdProgramPages() {
    // Of the executable's code, 3 to 3.5 MiB stays mapped after the start and a burst of changes on a small
    // desktop (the kernel maps 64 KB around each page run), where a wake at rest runs from some 50 pages;
    // its read-only data, the bundled fonts among it, another 1.3 MiB, most of it read once at the start. The
    // libraries' read-only pages go in the same call (the toolkit's code beyond what the rest runs, the font
    // libraries', GIO's), 3 to 4 MiB more.
    libraryPages_.hold(heldRuns());
    holdProgramReadOnlyPages(heldRuns());
}

void HostAllocatorPages::returnAllPages() {
    // Each release ends in a flush of the TLB on every CPU the process ran on, which a virtual machine makes
    // dear: the purge's runs and the program's pages go in one. The program's pages are listed first, since
    // listing allocates, and an allocation that took a purged run back would release the batch before it.
    holdProgramPages();
    holdFreePages();
    heldRuns().release();
}

void HostAllocatorPages::keepPagesUsedAtRest() {
    libraryPages_.keepMappedPages();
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
        ExtentHooks* hooks = &batchedHooks;
        if (mallctl_(kCreateArena, &arena, &size, hooksInstalled ? &hooks : nullptr,
                     hooksInstalled ? sizeof(hooks) : 0) == 0)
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
