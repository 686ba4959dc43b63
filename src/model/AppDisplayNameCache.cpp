#include "model/AppDisplayNameCache.h"

#include "model/AppNameRegistry.h"
#include "platform/DesktopApplicationMatching.h"
#include "platform/Workspace.h"

namespace wrenfold {

std::optional<std::string> AppDisplayNameCache::name(const std::string& bundleID) const {
    const std::lock_guard lock(mutex_);
    const auto it = values_.find(bundleID);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

void AppDisplayNameCache::setName(std::string name, const std::string& bundleID) {
    if (name.empty() || name == bundleID)
        return; // not a display name: lookups fall back to the identifier
    const std::lock_guard lock(mutex_);
    values_.insert_or_assign(bundleID, std::move(name));
}

void AppDisplayNameCache::forget(const std::string& bundleID) {
    const std::lock_guard lock(mutex_);
    values_.erase(bundleID);
}

std::string AppDisplayNameCache::displayName(const std::string& bundleID, const Resolver& resolve) {
    if (auto cached = name(bundleID))
        return std::move(*cached);
    std::optional<std::string> resolved = resolve(bundleID);
    if (!resolved || resolved->empty() || *resolved == bundleID)
        return bundleID;
    setName(*resolved, bundleID);
    return std::move(*resolved);
}

std::optional<std::string> resolveAppDisplayName(const platform::Workspace& workspace,
                                                 AppNameRegistry& registry, const std::string& bundleID) {
    if (auto running = runningAppLocalizedName(workspace, bundleID); running && !running->empty()) {
        registry.noteRunningName(*running, bundleID);
        return running;
    }
    if (const auto url = workspace.urlForApplication(bundleID)) {
        for (std::string& name : installedBundleNames(workspace, *url)) {
            if (!AppNameRegistry::normalizedName(name).empty())
                return std::move(name);
        }
    }
    // A program without a desktop entry is named after its window class, which its identifier keeps, so a
    // kept one reads "xcalc" once it has quit, and after a restart.
    if (const auto prefix = platform::kFallbackIdentifierPrefix;
        bundleID.starts_with(prefix) && bundleID.size() > prefix.size())
        return bundleID.substr(prefix.size());
    return std::nullopt;
}

void forgetAppNames(AppDisplayNameCache& cache, AppNameRegistry& registry, const std::string& bundleID) {
    cache.forget(bundleID);
    registry.forget(bundleID);
}

void handleAppLaunchNotification(AppDisplayNameCache& cache, AppNameRegistry& registry,
                                 const platform::WorkspaceNotification& notification) {
    if (!notification.application || !notification.application->bundleIdentifier)
        return;
    const std::string& bundleID = *notification.application->bundleIdentifier;
    forgetAppNames(cache, registry, bundleID);
    const auto& name = notification.application->localizedName;
    if (notification.event == platform::WorkspaceEvent::didLaunchApplication && name) {
        registry.noteRunningName(*name, bundleID);
    }
}

std::vector<platform::WorkspaceObservation>
observeAppLaunches(platform::Workspace& workspace, AppDisplayNameCache& cache, AppNameRegistry& registry) {
    std::vector<platform::WorkspaceObservation> observations;
    for (const auto event : {platform::WorkspaceEvent::didLaunchApplication,
                             platform::WorkspaceEvent::didTerminateApplication}) {
        observations.push_back(workspace.observe(
            event, [&cache, &registry](const platform::WorkspaceNotification& notification) {
                handleAppLaunchNotification(cache, registry, notification);
            }));
    }
    return observations;
}

} // namespace wrenfold
