#include "accessibility/ProcessSerialNumberCache.h"

namespace wrenfold {

void ProcessSerialNumberCache::store(const platform::ProcessSerialNumber& number, platform::Pid pid) {
    const auto startTime = processes_.startTime(pid);
    if (!startTime) return;
    std::lock_guard guard(lock_);
    entries_.insert_or_assign(pid, Entry{*startTime, number});
}

std::optional<platform::ProcessSerialNumber> ProcessSerialNumberCache::value(platform::Pid pid) {
    const auto startTime = processes_.startTime(pid);
    if (!startTime) return std::nullopt;
    std::lock_guard guard(lock_);
    const auto it = entries_.find(pid);
    if (it == entries_.end()) return std::nullopt;
    if (it->second.startTime == *startTime) return it->second.number;
    entries_.erase(it);
    return std::nullopt;
}

} // namespace wrenfold
