#include "platform/host/PageReleaseBatch.h"

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace wrenfold::platform {

PageReleaseBatch::PageReleaseBatch()
    : self_(static_cast<int>(syscall(SYS_pidfd_open, static_cast<long>(getpid()), 0L))) {}

PageReleaseBatch::~PageReleaseBatch() {
    release();
    if (self_ >= 0)
        close(self_);
}

void PageReleaseBatch::hold(void* start, std::size_t length) {
    if (length == 0)
        return;
    const std::lock_guard lock(mutex_);
    if (count_ == held_.size())
        releaseLocked();
    held_[count_++] = iovec{start, length};
    bytes_ += length;
}

std::size_t PageReleaseBatch::release() {
    const std::lock_guard lock(mutex_);
    return releaseLocked();
}

std::size_t PageReleaseBatch::heldCount() const {
    const std::lock_guard lock(mutex_);
    return count_;
}

std::size_t PageReleaseBatch::releaseLocked() {
    if (count_ == 0)
        return 0;
    const std::size_t bytes = bytes_;
    // Kernels before 6.13 take only other advice for the calling process (EINVAL), older ones not the call at
    // all; the call may also stop short at a range it refuses. What it did not cover goes range by range
    // (unmapping a page twice is harmless).
    const long done =
        self_ < 0 ? -1L : syscall(SYS_process_madvise, self_, held_.data(), count_, MADV_DONTNEED, 0U);
    if (done < 0 || static_cast<std::size_t>(done) != bytes) {
        for (std::size_t i = 0; i < count_; ++i)
            madvise(held_[i].iov_base, held_[i].iov_len, MADV_DONTNEED);
    }
    count_ = 0;
    bytes_ = 0;
    return bytes;
}

} // namespace wrenfold::platform
