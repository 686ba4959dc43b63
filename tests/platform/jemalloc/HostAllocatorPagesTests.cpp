#include "platform/host/HostAllocatorPages.h"

#include "../LibraryPagesFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The program's own settings: freed pages stay with the allocator until given back.
extern "C" {
const char* malloc_conf = "narenas:1,dirty_decay_ms:-1,muzzy_decay_ms:-1";
}

namespace {
std::atomic<int> batchReleases = 0;
// The files the program asked the loader to keep for good (`RTLD_NODELETE`).
std::vector<std::string> pins;
} // namespace

// Stands in for the C library's `dlopen` in this program, noting the pins.
extern "C" void* dlopen(const char* file, int mode) noexcept {
    using Open = void* (*)(const char*, int);
    static const auto open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    if ((mode & RTLD_NODELETE) != 0 && file)
        pins.emplace_back(file);
    return open(file, mode);
}

#if defined(__x86_64__)
// Stands in for the C library's `syscall` in this program, counting the batched releases asked for (each one
// flush of the TLB), and makes the call itself.
extern "C" long syscall(long number, ...) noexcept {
    va_list list;
    va_start(list, number);
    std::array<long, 6> arguments{};
    for (long& argument : arguments)
        argument = va_arg(list, long);
    va_end(list);
    if (number == SYS_process_madvise)
        ++batchReleases;
    register long fourth asm("r10") = arguments[3];
    register long fifth asm("r8") = arguments[4];
    register long sixth asm("r9") = arguments[5];
    long result = 0;
    asm volatile("syscall"
                 : "=a"(result)
                 : "a"(number), "D"(arguments[0]), "S"(arguments[1]), "d"(arguments[2]), "r"(fourth),
                   "r"(fifth), "r"(sixth)
                 : "rcx", "r11", "memory");
    if (result < 0 && result > -4096) {
        errno = static_cast<int>(-result);
        return -1;
    }
    return result;
}
#endif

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

// Every second block freed leaves a thousand separate free runs, more than one batch holds: they leave the
// resident set, the blocks in between keep every byte, and the runs used again read as zero.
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

// The libraries' pages go with the program's; those the rest mapped again after a release stay at the next,
// and the pages a burst of work maps after that go again.
TEST(HostAllocatorPages, LibraryPagesTheRestMappedAgainStayAtTheNextReturn) {
    HostAllocatorPages pages;
    page_table::touch(0, kPageTablePages);
    pages.returnProgramPages();
    EXPECT_FALSE(page_table::mapped(8));
    EXPECT_FALSE(page_table::mapped(150));

    page_table::touch(8, 9); // a wake at rest
    pages.keepPagesUsedAtRest();
    page_table::touch(150, 151); // the burst of work that ended the rest
    pages.returnProgramPages();
    EXPECT_TRUE(page_table::mapped(8));
    EXPECT_FALSE(page_table::mapped(150));
}

// The quiet check's pages (the allocator's free runs, the libraries' and the program's) go back in one
// release, which the system ends with one flush of the TLB rather than one each: the free runs leave the
// resident set, the live blocks keep their contents, and the library's pages are unmapped with them.
TEST(HostAllocatorPages, TheFreeRunsAndTheProgramsPagesGoBackInOneRelease) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "counts the releases through the x86-64 system call";
#endif
    HostAllocatorPages pages;
    std::vector<unsigned char*> blocks = everySecondFreed(200);
    page_table::touch(0, kPageTablePages);
    const long before = residentBytes();
    const int releasesBefore = batchReleases;
    pages.returnAllPages();
    EXPECT_EQ(batchReleases - releasesBefore, 1);
    EXPECT_GT(before - residentBytes(), static_cast<long>(100 * kBlock * 3 / 4));
    EXPECT_FALSE(page_table::mapped(0));
    EXPECT_FALSE(page_table::mapped(kPageTablePages - 1));
    for (std::size_t i = 1; i < blocks.size(); i += 2)
        ASSERT_TRUE(holds(blocks[i], static_cast<unsigned char>(i % 251 + 1))) << "block " << i;
    for (auto* block : blocks)
        std::free(block);
}

// A module loaded since the start and the library it brought: only the module is pinned, which keeps the
// library it needs loaded too, and both give their pages back.
TEST(HostAllocatorPages, AModuleLoadedSinceIsPinnedAndTheLibraryItBroughtStaysThroughIt) {
    void* module = dlopen(TEST_PAGE_TABLE_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    using TableOf = const std::uint64_t* (*)();
    const std::uint64_t* table = reinterpret_cast<TableOf>(dlsym(module, "test_page_table_plugin"))();
    ASSERT_NE(table, nullptr);
    static_cast<void>(*static_cast<const volatile std::uint64_t*>(table));
    const auto pinned = [](std::string_view file) {
        return std::ranges::count_if(
            pins, [file](const std::string& pin) { return std::filesystem::path(pin).filename() == file; });
    };
    pins.clear();
    HostAllocatorPages pages;
    pages.returnProgramPages();
    EXPECT_EQ(pinned("libtest_page_table_plugin.so"), 1);
    EXPECT_EQ(pinned("libtest_page_table_needed.so"), 0);

    ASSERT_EQ(dlclose(module), 0);
    EXPECT_NE(dlopen(TEST_PAGE_TABLE_PLUGIN, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module was unloaded";
    EXPECT_NE(dlopen("libtest_page_table_needed.so", RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "the library it needs was unloaded";
}
