#pragma once

#include "platform/AllocatorPages.h"

#include <cstddef>
#include <mutex>
#include <optional>

namespace wrenfold::platform {

// The allocator this process runs on: jemalloc when the executable links it (found at run time, so the
// libraries and tests built without it work unchanged), otherwise the C library's. Main thread only, but for
// `useWorkerArena` and `releaseThreadCache`, which any thread calls for itself.
class HostAllocatorPages final : public AllocatorPages {
public:
    HostAllocatorPages();

    void returnFreePages() override;
    void useWorkerArena() override;
    void releaseThreadCache() override;
    void returnProgramPages() override;

private:
    using Mallctl = int (*)(const char*, void*, std::size_t*, void*, std::size_t);
    // jemalloc's control entry; none on the C library's allocator.
    Mallctl mallctl_ = nullptr;
    // The workers' arena, made by the first worker that asks; none when it could not be made.
    std::once_flag workerArenaMade_;
    std::optional<unsigned> workerArena_;
};

} // namespace wrenfold::platform
