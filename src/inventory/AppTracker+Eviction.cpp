#include "accessibility/AXElementCache.h"
#include "inventory/AppTracker.h"

namespace wrenfold {

void AppTracker::startEvictionWatch(platform::Pid pid) {
    auto* app = tracked(pid);
    if (!app)
        return;
    app->evictionWatch.emplace().identity = identity(pid, app->entry.bundleIdentifier);
    scheduleEvictionCheck(pid);
}

// The watch's next sleep. Replacing or removing the pid's watch cancels its timer, so a cancelled watch never
// runs again and never touches the entry of the watch that replaced it.
void AppTracker::scheduleEvictionCheck(platform::Pid pid) {
    auto& watch = *apps_.at(pid).evictionWatch;
    watch.timer = afterWeak(kEvictionWatchDelays[watch.checks], [this, pid] {
        auto* app = tracked(pid);
        if (!app || !app->evictionWatch)
            return;
        ++app->evictionWatch->checks;
        const auto check = checkEviction(pid, app->evictionWatch->identity);
        app = tracked(pid);
        if (!app || !app->evictionWatch)
            return;
        const bool checkAgain = check == EvictionCheck::notRunning || check == EvictionCheck::stillRegular;
        if (checkAgain && app->evictionWatch->checks < kEvictionWatchDelays.size())
            scheduleEvictionCheck(pid);
        else
            app->evictionWatch.reset();
    });
}

AppTracker::EvictionCheck AppTracker::checkEviction(platform::Pid pid,
                                                    const std::optional<ScanAdmissionDecision::ProcessIdentity>& remembered) {
    const auto* app = tracked(pid);
    if (!app)
        return EvictionCheck::untracked;
    if (app->entry.bundleIdentifier == kFinderBundleIdentifier)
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
    auto* app = tracked(pid);
    if (!app)
        return;
    app->evictionWatch.reset();
    if (!app->entry.windowOrder.empty())
        return;
    logger_.info("evict: pid={} {} left .regular with no seats, dropping the app-level fallback",
                 {platform::pub(std::to_string(pid)), platform::pub(app->entry.appName)});
    captureCache_.advanceEventGeneration();
    forgetScanState(pid);
    dropApplication(pid);
    rebuildSnapshot();
}

void AppTracker::sweepSeatlessApps() {
    const auto order = appOrder_;
    for (const auto pid : order) {
        if (const auto* app = tracked(pid); app && app->entry.windowOrder.empty())
            checkEviction(pid, std::nullopt);
    }
}

} // namespace wrenfold
