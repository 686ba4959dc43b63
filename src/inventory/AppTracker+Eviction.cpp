#include "accessibility/AXElementCache.h"
#include "inventory/AppTracker.h"
#include "platform/BundleIdentifiers.h"

namespace wrenfold {

void AppTracker::startEvictionWatch(platform::Pid pid) {
    auto* app = apps_.find(pid);
    if (!app)
        return;
    // The watch lives in the application's record, so it never outlives the tracker.
    app->evictionWatch.reset();
    app->evictionWatch = std::make_unique<EvictionWatch>(
        services_.scheduler, identity(pid, app->entry.bundleIdentifier),
        [this, pid](const EvictionWatch::Identity& remembered) {
            const auto check = checkEviction(pid, remembered);
            return check == EvictionCheck::notRunning || check == EvictionCheck::stillRegular;
        });
}

AppTracker::EvictionCheck
AppTracker::checkEviction(platform::Pid pid,
                          const std::optional<ScanAdmissionDecision::ProcessIdentity>& remembered) {
    const auto* app = apps_.find(pid);
    if (!app)
        return EvictionCheck::untracked;
    if (app->entry.bundleIdentifier == platform::kFinderBundleIdentifier)
        return EvictionCheck::finder;
    if (!app->entry.windowOrder.empty())
        return EvictionCheck::hasSeats;
    if (remembered &&
        !ScanAdmissionDecision::isSameProcess(*remembered, identity(pid, app->entry.bundleIdentifier)))
        return EvictionCheck::processReplaced;
    const auto running = services_.workspace.runningApplication(pid);
    if (!running)
        return EvictionCheck::notRunning;
    if (running->activationPolicy == platform::ActivationPolicy::regular)
        return EvictionCheck::stillRegular;
    evict(pid);
    return EvictionCheck::evicted;
}

void AppTracker::evict(platform::Pid pid) {
    auto* app = apps_.find(pid);
    if (!app)
        return;
    app->evictionWatch.reset();
    if (!app->entry.windowOrder.empty())
        return;
    logger_.info("evict: pid={} {} left .regular with no seats, dropping the app-level fallback",
                 {platform::pub(std::to_string(pid)), platform::pub(app->entry.appName)});
    captureCache_.advanceEventGeneration();
    candidateScan_.forget(pid);
    dropApplication(pid);
    rebuildSnapshot();
}

void AppTracker::sweepSeatlessApps() {
    const auto order = apps_.order();
    for (const auto pid : order) {
        if (const auto* app = apps_.find(pid); app && app->entry.windowOrder.empty())
            checkEviction(pid, std::nullopt);
    }
}

} // namespace wrenfold
