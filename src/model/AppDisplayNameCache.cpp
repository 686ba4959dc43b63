#include "model/AppDisplayNameCache.h"

namespace wrenfold {

std::optional<std::string> AppDisplayNameCache::name(const std::string& bundleID) const {
    const std::lock_guard lock(mutex_);
    const auto it = values_.find(bundleID);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void AppDisplayNameCache::setName(std::string name, const std::string& bundleID) {
    if (name.empty() || name == bundleID) return; // not a display name: lookups fall back to the identifier
    const std::lock_guard lock(mutex_);
    values_.insert_or_assign(bundleID, std::move(name));
}

void AppDisplayNameCache::forget(const std::string& bundleID) {
    const std::lock_guard lock(mutex_);
    values_.erase(bundleID);
}

std::string AppDisplayNameCache::displayName(const std::string& bundleID, const Resolver& resolve) {
    if (auto cached = name(bundleID)) return std::move(*cached);
    std::optional<std::string> resolved = resolve(bundleID);
    if (!resolved || resolved->empty() || *resolved == bundleID) return bundleID;
    setName(*resolved, bundleID);
    return std::move(*resolved);
}

} // namespace wrenfold
