#include "platform/host/HostAllocatorPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

// The program's own settings: freed pages stay with the allocator until given back.
extern "C" {
const char* malloc_conf = "narenas:1,dirty_decay_ms:-1,muzzy_decay_ms:-1";
}

using namespace wrenfold::platform;

namespace {

constexpr std::size_t kBlock = 32 * 1024; // above the small size classes: each block a page run of its own

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

unsigned char* filledBlock(unsigned char value) {
    auto* block = static_cast<unsigned char*>(std::malloc(kBlock));
    std::memset(block, value, kBlock);
    return block;
}

bool holds(const unsigned char* block, unsigned char value) {
    return std::all_of(block, block + kBlock, [value](unsigned char byte) { return byte == value; });
}

// `count` blocks, each filled with its own value, of which every second one is freed again (null).
std::vector<unsigned char*> everySecondFreed(std::size_t count) {
    std::vector<unsigned char*> blocks;
    for (std::size_t i = 0; i < count; ++i)
        blocks.push_back(filledBlock(static_cast<unsigned char>(i % 251 + 1)));
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
        std::free(blocks[i]);
        blocks[i] = nullptr;
    }
    return blocks;
}

} // namespace

// Every second block freed leaves a thousand separate free runs: they leave the resident set, the blocks in
// between keep every byte, and the runs used again read as zero.
TEST(HostAllocatorPages, FreedRunsLeaveTheResidentSetAndLiveBlocksKeepTheirContents) {
    HostAllocatorPages pages;
    std::vector<unsigned char*> blocks = everySecondFreed(2000);
    const long before = residentBytes();
    pages.returnFreePages();
    const long after = residentBytes();
    EXPECT_GT(before - after, static_cast<long>(1000 * kBlock * 3 / 4)) << before << " then " << after;
    for (std::size_t i = 1; i < blocks.size(); i += 2)
        ASSERT_TRUE(holds(blocks[i], static_cast<unsigned char>(i % 251 + 1))) << "block " << i;

    std::vector<unsigned char*> again;
    for (std::size_t i = 0; i < 1000; ++i) {
        again.push_back(static_cast<unsigned char*>(std::calloc(1, kBlock)));
        ASSERT_TRUE(holds(again.back(), 0)) << "block " << i;
    }
    for (auto* block : again)
        std::free(block);
    for (auto* block : blocks)
        std::free(block);
}

// Threads allocate, fill, check and free blocks of their own while the main thread gives the free pages back
// over and over: a run given back must never be unmapped once it is in use again.
TEST(HostAllocatorPages, RunsInUseAgainAreNeverZeroedByAPurgeElsewhere) {
    HostAllocatorPages pages;
    std::atomic<int> running = 4;
    std::atomic<bool> damaged = false;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&, thread] {
            // Half the threads allocate from the workers' arena, the others from the automatic one.
            if (thread % 2 == 1)
                pages.useWorkerArena();
            std::array<unsigned char*, 64> live{};
            for (std::size_t i = 0; i < 8000 && !damaged; ++i) {
                unsigned char*& slot = live[i % live.size()];
                if (slot) {
                    if (!holds(slot, static_cast<unsigned char>(i % live.size() + 1)))
                        damaged = true;
                    std::free(slot);
                }
                slot = filledBlock(static_cast<unsigned char>(i % live.size() + 1));
                if (i % 97 == 0)
                    pages.releaseThreadCache();
            }
            for (auto* block : live)
                std::free(block);
            --running;
        });
    }
    while (running > 0)
        pages.returnFreePages();
    for (auto& thread : threads)
        thread.join();
    EXPECT_FALSE(damaged);
}
