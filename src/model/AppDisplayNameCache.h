#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

class AppNameRegistry;
namespace platform {
class Workspace;
class WorkspaceObservation;
struct WorkspaceNotification;
} // namespace platform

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

// The display name of an application: a running instance's localized name (which the registry then notes),
// else the name its installed bundle declares; none when neither is known.
std::optional<std::string> resolveAppDisplayName(const platform::Workspace& workspace,
                                                 AppNameRegistry& registry, const std::string& bundleID);

// Drops what is known of the bundle from the cache, then from the registry (one lock at a time).
void forgetAppNames(AppDisplayNameCache& cache, AppNameRegistry& registry, const std::string& bundleID);
// An application launched or terminated: its names may have changed with it.
void handleAppLaunchNotification(AppDisplayNameCache& cache, AppNameRegistry& registry,
                                 const platform::WorkspaceNotification& notification);
// Keeps the cache and the registry fresh across launches and terminations for as long as the returned
// registrations live.
std::vector<platform::WorkspaceObservation>
observeAppLaunches(platform::Workspace& workspace, AppDisplayNameCache& cache, AppNameRegistry& registry);

} // namespace wrenfold
