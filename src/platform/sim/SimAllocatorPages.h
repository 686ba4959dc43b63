#pragma once

#include "platform/AllocatorPages.h"

#include <atomic>
#include <thread>

namespace wrenfold::platform {

// An allocator that counts the times its free pages were given back, the threads moved to the worker arena
// and the thread caches handed back.
class SimAllocatorPages final : public AllocatorPages {
public:
    void returnFreePages() override { ++returns; }

    void useWorkerArena() override {
        workerArenaThreads.fetch_add(1);
        lastWorkerArenaThread = std::this_thread::get_id();
    }

    void releaseThreadCache() override { threadCacheReleases.fetch_add(1); }

    int returns = 0;
    // Threads moved to the worker arena (queue workers call it from their own threads), and the latest one.
    std::atomic<int> workerArenaThreads = 0;
    std::atomic<std::thread::id> lastWorkerArenaThread;
    // Thread caches handed back, by whichever threads.
    std::atomic<int> threadCacheReleases = 0;
};

} // namespace wrenfold::platform
