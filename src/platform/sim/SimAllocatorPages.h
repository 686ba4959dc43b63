#pragma once

#include "platform/AllocatorPages.h"

namespace wrenfold::platform {

// An allocator whose kept free bytes a test sets; giving them back empties them and is counted.
class SimAllocatorPages final : public AllocatorPages {
public:
    std::optional<std::size_t> keptFreeBytes() override { return kept; }
    void returnFreePages() override {
        ++returns;
        if (kept)
            kept = 0;
    }

    std::optional<std::size_t> kept = 0;
    int returns = 0;
};

} // namespace wrenfold::platform
