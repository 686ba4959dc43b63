#pragma once

#include "platform/AllocatorPages.h"

#include <atomic>
#include <thread>

namespace wrenfold::platform {

// An allocator whose kept free bytes a test sets; giving them back empties them and is counted, and so are
// the threads moved to the worker arena.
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

    std::optional<std::size_t> kept = 0;
    int returns = 0;
    // Threads moved to the worker arena (queue workers call it from their own threads), and the latest one.
    std::atomic<int> workerArenaThreads = 0;
    std::atomic<std::thread::id> lastWorkerArenaThread;
};

} // namespace wrenfold::platform
