#pragma once

#include "platform/AllocatorPages.h"

#include <atomic>
#include <thread>

namespace wrenfold::platform {

// An allocator whose kept free bytes a test sets; giving them back empties them and is counted, and so are
// the threads moved to the worker arena and the thread caches handed back.
class SimAllocatorPages final : public AllocatorPages {
public:
    std::optional<std::size_t> keptFreeBytes() override { return kept; }
    void returnFreePages() override {
        ++returns;
        if (kept)
            kept = 0;
    }

    void useWorkerArena() override {
        workerArenaThreads.fetch_add(1);
        lastWorkerArenaThread = std::this_thread::get_id();
    }

    void releaseThreadCache() override { threadCacheReleases.fetch_add(1); }

    std::optional<std::size_t> kept = 0;
    int returns = 0;
    // Threads moved to the worker arena (queue workers call it from their own threads), and the latest one.
    std::atomic<int> workerArenaThreads = 0;
    std::atomic<std::thread::id> lastWorkerArenaThread;
    // Thread caches handed back, by whichever threads.
    std::atomic<int> threadCacheReleases = 0;
};

} // namespace wrenfold::platform
