#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <sys/uio.h>

namespace wrenfold::platform {

// Ranges of the process's memory whose pages go back to the system together, in one system call. Each
// `madvise(MADV_DONTNEED)` that unmaps a page ends in a flush of the TLB, which a virtual machine makes dear
// (50 to 300 µs a call on the bench's machine, a page or sixteen alike); the kernel releases every range of
// one `process_madvise` call on the process itself behind a single flush (where it does not take this call,
// each range gets its own `madvise`). Held ranges keep their contents until released, so a holder must
// release before their memory is used again. Any thread; no allocation, so it serves within the allocator's
// own paths.
class PageReleaseBatch {
public:
    // Ranges held at most before the first is released.
    static constexpr std::size_t kCapacity = 512;

    PageReleaseBatch();
    ~PageReleaseBatch();
    PageReleaseBatch(const PageReleaseBatch&) = delete;
    PageReleaseBatch& operator=(const PageReleaseBatch&) = delete;

    // Holds a range for the next release; a full batch is released first.
    void hold(void* start, std::size_t length);
    // Unmaps every range held (their pages read as zero when next touched) and returns the bytes covered.
    std::size_t release();
    std::size_t heldCount() const;

private:
    std::size_t releaseLocked();

    mutable std::mutex mutex_;
    std::array<iovec, kCapacity> held_{};
    std::size_t count_ = 0;
    std::size_t bytes_ = 0;
    // The process's own pidfd, for `process_madvise`; none where the kernel has no pidfds.
    int self_ = -1;
};

} // namespace wrenfold::platform
