#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace wrenfold {

// The display name shown for an application in chip labels, tooltips and menus, resolved once per bundle
// identifier. Safe from any thread; the resolver runs without the lock.
class AppDisplayNameCache {
public:
    using Resolver = std::function<std::optional<std::string>(const std::string& bundleID)>;

    std::optional<std::string> name(const std::string& bundleID) const;
    // Ignores an empty name and one equal to the bundle identifier.
    void setName(std::string name, const std::string& bundleID);
    void forget(const std::string& bundleID);

    // The cached name; on a miss `resolve`s it and keeps a non-empty result that differs from the bundle
    // identifier. Falls back to the bundle identifier itself, which is not stored so that a later lookup
    // tries again.
    std::string displayName(const std::string& bundleID, const Resolver& resolve);

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> values_;
};

} // namespace wrenfold
