#include "accessibility/AXElementCache.h"

namespace wrenfold {

std::optional<platform::AXElement> AXElementCache::element(platform::Pid pid, std::uint32_t cgWindowID) const {
    if (pid < 1 || cgWindowID == 0) return std::nullopt;
    std::lock_guard guard(lock_);
    const auto it = elements_.find(Key{pid, cgWindowID});
    if (it == elements_.end()) return std::nullopt;
    return it->second;
}

void AXElementCache::store(const platform::AXElement& element, platform::Pid pid, std::uint32_t cgWindowID) {
    std::lock_guard guard(lock_);
    elements_.insert_or_assign(Key{pid, cgWindowID}, element);
}

void AXElementCache::remove(platform::Pid pid, std::uint32_t cgWindowID) {
    std::lock_guard guard(lock_);
    elements_.erase(Key{pid, cgWindowID});
}

void AXElementCache::prune(platform::Pid pid, const std::set<std::uint32_t>& keeping) {
    std::lock_guard guard(lock_);
    std::erase_if(elements_, [&](const auto& entry) {
        return entry.first.pid == pid && !keeping.contains(entry.first.cgWindowID);
    });
}

void AXElementCache::removeAll(platform::Pid pid) {
    std::lock_guard guard(lock_);
    std::erase_if(elements_, [pid](const auto& entry) { return entry.first.pid == pid; });
}

} // namespace wrenfold
