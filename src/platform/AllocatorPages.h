#pragma once

#include <cstddef>
#include <optional>

namespace wrenfold::platform {

// The memory allocator's free pages: those it keeps mapped after the program freed what was in them, so that
// the next allocations reuse them without faulting pages in again.
class AllocatorPages {
public:
    virtual ~AllocatorPages() = default;
    // Bytes of freed memory the allocator keeps resident for reuse; none when it does not tell.
    virtual std::optional<std::size_t> keptFreeBytes() = 0;
    // Gives those pages back to the system.
    virtual void returnFreePages() = 0;
};

} // namespace wrenfold::platform
