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
    const auto [it, inserted] = elements_.try_emplace(Key{pid, windowNumber}, element);
    // Equal elements may differ in their time-out, which the one stored last keeps.
    if (!inserted && it->second == element && it->second.messagingTimeout() == element.messagingTimeout())
        return;
    it->second = element;
    ++revision_;
}

void AXElementCache::remove(platform::Pid pid, platform::WindowNumber windowNumber) {
    std::lock_guard guard(lock_);
    revision_ += elements_.erase(Key{pid, windowNumber});
}

void AXElementCache::prune(platform::Pid pid, const platform::WindowNumberSet& keeping) {
    std::lock_guard guard(lock_);
    // Only this process's range is walked: a pass prunes every application, so a whole-map walk would make
    // it quadratic in windows.
    const auto end = elements_.upper_bound(Key{pid, kLastWindowNumber});
    for (auto it = elements_.lower_bound(Key{pid, 0}); it != end;) {
        if (keeping.contains(it->first.windowNumber)) {
            ++it;
        } else {
            it = elements_.erase(it);
            ++revision_;
        }
    }
}

void AXElementCache::removeAll(platform::Pid pid) {
    std::lock_guard guard(lock_);
    const auto first = elements_.lower_bound(Key{pid, 0});
    const auto end = elements_.upper_bound(Key{pid, kLastWindowNumber});
    if (first == end)
        return;
    elements_.erase(first, end);
    ++revision_;
}

std::vector<platform::WindowNumber> AXElementCache::windowNumbers(platform::Pid pid) const {
    std::lock_guard guard(lock_);
    std::vector<platform::WindowNumber> numbers;
    const auto end = elements_.upper_bound(Key{pid, kLastWindowNumber});
    for (auto it = elements_.lower_bound(Key{pid, 0}); it != end; ++it)
        numbers.push_back(it->first.windowNumber);
    return numbers;
}

std::uint64_t AXElementCache::revision() const {
    std::lock_guard guard(lock_);
    return revision_;
}

} // namespace wrenfold
