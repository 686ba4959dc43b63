#pragma once

#include "platform/AppIcons.h"

#include <ctime>

#include <sys/stat.h>

namespace wrenfold::platform {

// A file's status as `stat` gave it. A change to a file's contents or a folder's entries moves its
// modification time, a replacement brings a new inode, and anything else done to it moves its change time.
inline FileStatus fileStatusOf(const struct stat& info) {
    return FileStatus{static_cast<std::uint64_t>(info.st_ino), info.st_ctim.tv_sec, info.st_ctim.tv_nsec,
                      info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

// The wall-clock time, taken before a file is read, for `isSettledAt`.
inline std::timespec wallClockNow() {
    std::timespec time{};
    ::clock_gettime(CLOCK_REALTIME, &time);
    return time;
}

// Whether what was read of a file at `readTime` can be trusted for as long as its status stays: file systems
// keep times in coarse ticks (a second on some), so a second change in the tick of the last one may leave the
// modification time as it was. Only a file last modified some seconds before the read is kept.
inline bool isSettledAt(const FileStatus& status, std::timespec readTime) {
    constexpr std::int64_t kCoarsestTick = 2;
    return status.modificationSeconds + kCoarsestTick < static_cast<std::int64_t>(readTime.tv_sec);
}

} // namespace wrenfold::platform
