#pragma once

#include "platform/Processes.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace wrenfold::platform {

// A per-process cache whose entries stop counting the moment the pid belongs to a process with another start
// time, since the system reuses pids. Thread-safe; the start time is read outside the lock, so a slow kernel
// query never holds other threads. An entry of an exited process stays until its pid is looked up again.
template <class Value> class ProcessGenerationCache {
public:
    using StartTimeProvider = std::function<std::optional<ProcessStartTime>(Pid)>;

    struct Entry {
        ProcessStartTime startTime;
        Value value;
    };

    explicit ProcessGenerationCache(StartTimeProvider startTime) : startTime_(std::move(startTime)) {}
    // Start times from the process table, which must outlive the cache.
    explicit ProcessGenerationCache(const Processes& processes)
        : startTime_([&processes](Pid pid) { return processes.startTime(pid); }) {}

    // The stored value while the pid's process is the one it was stored for. A stale entry is dropped; when
    // the start time cannot be read nothing is given and the entry is left alone.
    std::optional<Value> value(Pid pid) {
        const auto current = startTime_(pid);
        if (!current)
            return std::nullopt;
        std::lock_guard guard(lock_);
        const auto it = entries_.find(pid);
        if (it == entries_.end())
            return std::nullopt;
        if (it->second.startTime == *current)
            return it->second.value;
        entries_.erase(it);
        return std::nullopt;
    }

    // Replaces the pid's entry; stores nothing when the start time cannot be read.
    void store(Value value, Pid pid) {
        const auto current = startTime_(pid);
        if (!current)
            return;
        std::lock_guard guard(lock_);
        entries_.insert_or_assign(pid, Entry{*current, std::move(value)});
    }

private:
    std::map<Pid, Entry> entries_;
    std::mutex lock_;
    StartTimeProvider startTime_;
};

} // namespace wrenfold::platform
