#include "platform/host/HostThreadSchedule.h"

#include <charconv>
#include <cstdint>

#include <fcntl.h>
#include <unistd.h>

namespace wrenfold::platform {

namespace {
constexpr int kUnreadable = -2;

// "<on cpu ns> <run-queue wait ns> <time slices>\n"
std::optional<ThreadTimes> parseSchedstat(const char* begin, const char* end) {
    std::uint64_t onCpu = 0;
    std::uint64_t waiting = 0;
    auto [afterCpu, cpuError] = std::from_chars(begin, end, onCpu);
    if (cpuError != std::errc{} || afterCpu == end || *afterCpu != ' ')
        return std::nullopt;
    auto [afterWait, waitError] = std::from_chars(afterCpu + 1, end, waiting);
    if (waitError != std::errc{} || afterWait == afterCpu + 1)
        return std::nullopt;
    return ThreadTimes{.onCpu = static_cast<double>(onCpu) / 1e9,
                       .waitingForCpu = static_cast<double>(waiting) / 1e9};
}
} // namespace

HostThreadSchedule::~HostThreadSchedule() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<ThreadTimes> HostThreadSchedule::times() {
    if (fd_ == -1) {
        fd_ = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            fd_ = kUnreadable;
    }
    if (fd_ == kUnreadable)
        return std::nullopt;
    char text[96];
    // Reading from the start again makes the kernel write the file afresh.
    const ssize_t length = ::pread(fd_, text, sizeof text, 0);
    if (length <= 0)
        return std::nullopt;
    return parseSchedstat(text, text + length);
}

} // namespace wrenfold::platform
