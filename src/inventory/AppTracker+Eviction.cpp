#include "accessibility/AXElementCache.h"
#include "inventory/AppTracker.h"

namespace wrenfold {

void AppTracker::startEvictionWatch(platform::Pid pid) {
    nonRegularEvictionTasks_.erase(pid);
    const auto app = apps_.find(pid);
    EvictionWatch watch;
    watch.identity = identity(pid, app == apps_.end() ? std::nullopt : app->second.bundleIdentifier);
    nonRegularEvictionTasks_.insert_or_assign(pid, std::move(watch));
    scheduleEvictionCheck(pid);
}

// The watch's next sleep. Replacing or removing the pid's watch cancels its timer, so a cancelled watch never
// runs again and never touches the entry of the watch that replaced it.
void AppTracker::scheduleEvictionCheck(platform::Pid pid) {
    auto& watch = nonRegularEvictionTasks_.at(pid);
    watch.timer = afterWeak(kEvictionWatchDelays[watch.checks], [this, pid] {
        const auto current = nonRegularEvictionTasks_.find(pid);
        if (current == nonRegularEvictionTasks_.end())
            return;
        ++current->second.checks;
        const auto check = checkEviction(pid, current->second.identity);
        const auto watchAfterCheck = nonRegularEvictionTasks_.find(pid);
        if (watchAfterCheck == nonRegularEvictionTasks_.end())
            return;
        const bool checkAgain = check == EvictionCheck::notRunning || check == EvictionCheck::stillRegular;
        if (checkAgain && watchAfterCheck->second.checks < kEvictionWatchDelays.size())
            scheduleEvictionCheck(pid);
        else
            nonRegularEvictionTasks_.erase(watchAfterCheck);
    });
}

AppTracker::EvictionCheck AppTracker::checkEviction(platform::Pid pid,
                                                    const std::optional<ScanAdmissionDecision::ProcessIdentity>& remembered) {
    const auto app = apps_.find(pid);
    if (app == apps_.end())
        return EvictionCheck::untracked;
    if (app->second.bundleIdentifier == kFinderBundleIdentifier)
        return EvictionCheck::finder;
    if (!app->second.windowOrder.empty())
        return EvictionCheck::hasSeats;
    if (remembered &&
        !ScanAdmissionDecision::isSameProcess(*remembered, identity(pid, app->second.bundleIdentifier)))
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
    nonRegularEvictionTasks_.erase(pid);
    const auto app = apps_.find(pid);
    if (app == apps_.end() || !app->second.windowOrder.empty())
        return;
    logger_.info("evict: pid={} {} left .regular with no seats, dropping the app-level fallback",
                 {platform::pub(std::to_string(pid)), platform::pub(app->second.appName)});
    captureCache_.advanceEventGeneration();
    forgetScanState(pid);
    dropApplication(pid);
    rebuildSnapshot();
}

void AppTracker::sweepSeatlessApps() {
    const auto order = appOrder_;
    for (const auto pid : order) {
        if (const auto app = apps_.find(pid); app != apps_.end() && app->second.windowOrder.empty())
            checkEviction(pid, std::nullopt);
    }
}

} // namespace wrenfold
