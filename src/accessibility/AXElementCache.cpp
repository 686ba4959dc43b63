#include "accessibility/AXElementCache.h"

#include <limits>

namespace wrenfold {

namespace {

constexpr platform::WindowNumber kLastWindowNumber = std::numeric_limits<platform::WindowNumber>::max();

} // namespace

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
    // Only this process's range is walked: a pass prunes every application, so a whole-map walk would make
    // it quadratic in windows.
    const auto end = elements_.upper_bound(Key{pid, kLastWindowNumber});
    for (auto it = elements_.lower_bound(Key{pid, 0}); it != end;)
        it = keeping.contains(it->first.windowNumber) ? std::next(it) : elements_.erase(it);
}

void AXElementCache::removeAll(platform::Pid pid) {
    std::lock_guard guard(lock_);
    elements_.erase(elements_.lower_bound(Key{pid, 0}), elements_.upper_bound(Key{pid, kLastWindowNumber}));
}

} // namespace wrenfold
