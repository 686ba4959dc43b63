#include "accessibility/AXElementCache.h"

namespace wrenfold {

std::optional<platform::AXElement> AXElementCache::element(platform::Pid pid,
                                                           platform::WindowNumber windowNumber) const {
    if (pid < 1 || windowNumber == 0)
        return std::nullopt;
    std::lock_guard guard(lock_);
    const auto it = elements_.find(Key{pid, windowNumber});
    if (it == elements_.end())
        return std::nullopt;
    return it->second;
}

void AXElementCache::store(const platform::AXElement& element, platform::Pid pid,
                           platform::WindowNumber windowNumber) {
    std::lock_guard guard(lock_);
    elements_.insert_or_assign(Key{pid, windowNumber}, element);
}

void AXElementCache::remove(platform::Pid pid, platform::WindowNumber windowNumber) {
    std::lock_guard guard(lock_);
    elements_.erase(Key{pid, windowNumber});
}

void AXElementCache::prune(platform::Pid pid, const platform::WindowNumberSet& keeping) {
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
