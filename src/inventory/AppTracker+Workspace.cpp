#include "accessibility/AXElementCache.h"
#include "diagnostics/InventorySeatEvents.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "inventory/AppTracker.h"
#include "platform/BundleIdentifiers.h"

#include <algorithm>

namespace wrenfold {

namespace {

bool isFinder(const std::optional<std::string>& bundleIdentifier) {
    return bundleIdentifier == platform::kFinderBundleIdentifier;
}

bool isOwnOrNotRegular(const platform::RunningApplication& application) {
    return application.activationPolicy != platform::ActivationPolicy::regular ||
           application.bundleIdentifier == platform::kBundleIdentifier;
}

} // namespace

void AppTracker::handleLaunch(const platform::RunningApplication& application) {
    if (isOwnOrNotRegular(application))
        return;
    candidateScan_.noteLaunched(application.pid);
    if (!isFinder(application.bundleIdentifier)) {
        // Not tracked yet: a retry admits it once it shows an eligible window.
        admission_.scheduleRetries(application, AppAdmission::kLaunchRetryDelays);
        return;
    }
    const auto oldFinder = std::ranges::find_if(apps_.order(), [this](platform::Pid pid) {
        const auto* app = apps_.find(pid);
        return app && isFinder(app->entry.bundleIdentifier);
    });
    if (oldFinder != apps_.order().end() && *oldFinder != application.pid) {
        // A relaunched Finder replaces the entry of the one it follows; the old seats are not logged.
        dropApplication(*oldFinder);
    }
    trackApplication(application, InventoryReconcileSource::initialEnumeration);
    rebuildSnapshot();
}

// Forgets every trace of an application that is leaving the inventory without a release log.
void AppTracker::dropApplication(platform::Pid pid) {
    apps_.erase(pid);
    forgetDiagnostics(pid);
    services_.elementCache.removeAll(pid);
}

void AppTracker::handleTermination(platform::Pid pid) {
    captureCache_.advanceEventGeneration();
    candidateScan_.forget(pid);
    auto* app = apps_.find(pid);
    if (app)
        logSeatsReleasedOnExit(app->entry);
    if (app && isFinder(app->entry.bundleIdentifier)) {
        // The Finder keeps its place and shows its fallback chip while it is away; what was kept for its
        // process goes.
        forgetDiagnostics(pid);
        auto entry = std::move(app->entry);
        entry.windowsByID.clear();
        entry.windowOrder.clear();
        *app = TrackedApp(std::move(entry));
        rebuildSnapshot();
        return;
    }
    dropApplication(pid);
    rebuildSnapshot();
}

void AppTracker::setApplicationHidden(bool hidden, platform::Pid pid) {
    markGateDirty(pid);
    captureCache_.advanceEventGeneration();
    absentSeats_.clearFirstHiddenMarks(pid);
    if (auto* app = apps_.find(pid))
        app->entry.isHidden = hidden;
    rebuildSnapshot();
}

void AppTracker::handleActivation(const platform::RunningApplication& application) {
    if (isOwnOrNotRegular(application))
        return;
    if (apps_.contains(application.pid)) {
        markGateDirty(application.pid);
        captureCache_.advanceEventGeneration();
        rebuildSnapshot();
        return;
    }
    // Activation admits an application even without an eligible window.
    trackApplication(application, InventoryReconcileSource::initialEnumeration);
    rebuildSnapshot();
}

void AppTracker::markGateDirty(platform::Pid pid) {
    if (auto* app = apps_.find(pid); app && app->gate)
        app->gate->dirty = true;
}

void AppTracker::forgetDiagnostics(platform::Pid pid) {
    admission_.forget(pid);
    diagnostics_.forgetProcess(pid);
}

void AppTracker::advanceMutationGeneration(platform::Pid pid) {
    auto* app = apps_.find(pid);
    if (!app)
        return;
    app->reads.noteSeatChange();
}

void AppTracker::logSeatsReleasedOnExit(const AppEntry& app) {
    const auto at = now();
    for (const auto* seat : app.orderedSeats()) {
        diagnostics_.seatReleased(
            std::nullopt, app.pid, app.bundleIdentifier, app.isHidden,
            SeatReconciler::releaseRecord(*seat, InventorySeatReleasedReason::processGone, std::nullopt), at);
    }
}

} // namespace wrenfold
