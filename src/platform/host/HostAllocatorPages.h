#pragma once

#include "platform/AllocatorPages.h"

namespace wrenfold::platform {

// The allocator this process runs on: jemalloc when the executable links it (found at run time, so the
// libraries and tests built without it work unchanged), otherwise the C library's. Main thread only.
class HostAllocatorPages final : public AllocatorPages {
public:
    HostAllocatorPages();

    std::optional<std::size_t> keptFreeBytes() override;
    void returnFreePages() override;

private:
    using Mallctl = int (*)(const char*, void*, std::size_t*, void*, std::size_t);
    // jemalloc's control entry; none on the C library's allocator.
    Mallctl mallctl_ = nullptr;
};

} // namespace wrenfold::platform
