#pragma once

#include "platform/Processes.h"
#include "platform/WindowServer.h"

#include <map>
#include <mutex>
#include <optional>

namespace wrenfold {

// The last serial number the window server gave for each process, kept with the process's start time so that
// a pid the system has since reused never gets another process's number. Thread-safe; the start time is read
// outside the lock.
class ProcessSerialNumberCache {
public:
    explicit ProcessSerialNumberCache(const platform::Processes& processes) : processes_(processes) {}

    // Stores nothing when the process's start time cannot be read.
    void store(const platform::ProcessSerialNumber& number, platform::Pid pid);
    // The stored number while the process that has the pid now is the one it was stored for; a stale entry
    // is dropped.
    std::optional<platform::ProcessSerialNumber> value(platform::Pid pid);

private:
    struct Entry {
        platform::ProcessStartTime startTime;
        platform::ProcessSerialNumber number;
    };

    const platform::Processes& processes_;
    std::mutex lock_;
    std::map<platform::Pid, Entry> entries_;
};

} // namespace wrenfold
