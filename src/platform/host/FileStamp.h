#pragma once

#include <cstdint>
#include <ctime>

#include <sys/stat.h>

namespace wrenfold::platform {

// What tells that a file or folder read before is unchanged: a change to a file's contents or a folder's
// entries moves its modification time, a replacement brings a new inode, and anything else done to it moves
// its change time.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modificationSeconds = 0;
    std::int64_t modificationNanoseconds = 0;
    std::int64_t changeSeconds = 0;
    std::int64_t changeNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;

    static FileStamp of(const struct stat& info) {
        return {static_cast<std::uint64_t>(info.st_dev),
                static_cast<std::uint64_t>(info.st_ino),
                static_cast<std::int64_t>(info.st_size),
                info.st_mtim.tv_sec,
                info.st_mtim.tv_nsec,
                info.st_ctim.tv_sec,
                info.st_ctim.tv_nsec};
    }

    // The wall-clock time now, to be taken before a file is read for `isSettledAt`.
    static std::timespec now() {
        std::timespec time{};
        ::clock_gettime(CLOCK_REALTIME, &time);
        return time;
    }

    // Whether what was read at `readTime` can be trusted for as long as the stamp stays: file systems keep
    // times in coarse ticks (a second on some), so a second change in the tick of the last one may leave the
    // modification time as it was. Only a file last modified some seconds before the read is kept.
    bool isSettledAt(std::timespec readTime) const {
        constexpr std::int64_t kCoarsestTick = 2;
        return modificationSeconds + kCoarsestTick < static_cast<std::int64_t>(readTime.tv_sec);
    }
};

} // namespace wrenfold::platform
