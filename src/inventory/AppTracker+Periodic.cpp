#include "accessibility/AppWindowObserver.h"
#include "inventory/AppTracker.h"
#include "inventory/PeriodicReconcileSkipDecision.h"
#include "platform/Accessibility.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "platform/Processes.h"

#include <algorithm>
#include <limits>

namespace wrenfold {

bool AppTracker::hasActiveObserver(platform::Pid pid) const {
    const auto* app = apps_.find(pid);
    return app && app->hasActiveObserver();
}

void AppTracker::periodicReconcile() {
    if (!services_.accessibility.isProcessTrusted())
        return;
    const auto at = now();
    reconciler_.expireDestroyed(at);
    if (switches_.frontmostCacheEnabled) {
        if (const auto frontmost = services_.workspace.frontmostApplication())
            cachedFrontmostPID_ = frontmost->pid;
    }

    std::vector<platform::Pid> gone;
    for (const auto pid : apps_.order()) {
        if (pid >= 1 && services_.processes.isAlive(pid))
            continue;
        if (const auto* app = apps_.find(pid);
            app && app->entry.bundleIdentifier == platform::kFinderBundleIdentifier)
            continue;
        gone.push_back(pid);
        logger_.info("reconcile: pid={} no longer exists (POSIX kill(0) == ESRCH), removing stale entry",
                     {platform::pub(std::to_string(pid))});
    }
    for (const auto pid : gone) {
        if (const auto* app = apps_.find(pid))
            logSeatsReleasedOnExit(app->entry);
        dropApplication(pid);
    }

    const auto cgSnapshot = captureCache_.snapshotProvider()();
    bool changed = !gone.empty();
    if (!cgSnapshot.captureFailed)
        changed = reattributeDisplays(cgSnapshot) || changed;
    if (!periodicReconcileTimeout_ || !switches_.eventAXAsyncEnabled) {
        const auto order = apps_.order();
        for (const auto pid : order)
            changed =
                reconcileWindows(pid, cgSnapshot, at, InventoryReconcileSource::periodicReconcile) || changed;
        if (changed)
            rebuildSnapshot(cgSnapshot.onScreenWindowIDs);
    } else {
        if (changed)
            rebuildSnapshot(cgSnapshot.onScreenWindowIDs);
        if (switches_.absentSeatReleaseEnabled)
            absentSeats_.requestOverdue();
        dispatchPeriodicReads(cgSnapshot, periodicReconcileTimeout_);
    }
    scanCandidates(cgSnapshot);
}

bool AppTracker::shouldSkipPeriodicRead(platform::Pid pid, const AppEntry& app,
                                        const AppTrackerCGWindowSnapshot& cgSnapshot) const {
    PeriodicReconcileSkipDecision::Input input;
    input.captureFailed = cgSnapshot.captureFailed;
    input.currentWindowNumbers = cgSnapshot.windowIDs(pid);
    const auto* tracking = apps_.find(pid);
    input.observerActive = tracking && tracking->hasActiveObserver();
    input.maxSkipInterval = kMaxSkipInterval;
    input.uptimeSinceLastFullRead = std::numeric_limits<double>::infinity();
    const auto seats = app.orderedSeats();
    input.hasAbsenceClock =
        std::ranges::any_of(seats, [](const WindowEntry* seat) { return seat->minAbsentSince.has_value(); });
    input.hasPhantomCandidate =
        std::ranges::any_of(seats, [](const WindowEntry* seat) { return !seat->everSeenVisible; });
    input.allSeatsSubscribed = true;
    if (input.observerActive && !app.windowOrder.empty()) {
        const auto& ledger = tracking->observer->subscriptions();
        input.allSeatsSubscribed = std::ranges::all_of(app.windowOrder, [&](platform::WindowNumber number) {
            const auto* record = ledger.record(number);
            return record && record->isCovered();
        });
    }
    if (tracking && tracking->gate) {
        const auto& gate = *tracking->gate;
        input.lastObservedWindowNumbers = gate.lastWindowNumbers;
        input.dirtySinceLastRead = gate.dirty;
        input.lastReadWasUnread = gate.lastReadWasUnread;
        input.lastRoundChanged = gate.lastRoundChanged;
        input.uptimeSinceLastFullRead = services_.clock.uptime() - gate.lastFullReadUptime;
        if (switches_.absentSeatReleaseEnabled) {
            platform::WindowNumberSet onScreen;
            for (const auto number : app.windowOrder) {
                if (cgSnapshot.onScreenWindowIDs.contains(number))
                    onScreen.insert(number);
            }
            input.seatOnScreenChanged = onScreen != gate.lastSeatOnScreenIDs;
        }
    }
    return PeriodicReconcileSkipDecision::decide(input) == PeriodicReconcileSkipDecision::Verdict::skip;
}

void AppTracker::dispatchPeriodicReads(const AppTrackerCGWindowSnapshot& cgSnapshot,
                                       std::optional<platform::TimeInterval> timeout) {
    std::vector<std::pair<platform::Pid, PendingEventRead>> jobs;
    for (const auto pid : apps_.order()) {
        auto* app = apps_.find(pid);
        if (!app || app->reads.isReading())
            continue;
        if (switches_.reconcileSkipEnabled && shouldSkipPeriodicRead(pid, app->entry, cgSnapshot))
            continue;
        auto pending = app->reads.begin({.token = ++nextEventReadToken_,
                                         .mutationGeneration = 0,
                                         .identity = identity(pid, app->entry.bundleIdentifier),
                                         .source = InventoryReconcileSource::periodicReconcile,
                                         .absenceProbes = {}});
        jobs.emplace_back(pid, std::move(pending));
    }
    if (jobs.empty())
        return;
    // One background task reads the applications one after the other; the results are applied in job order.
    readQueue_->async([this, reader = reader_, scheduler = &services_.scheduler, owner = lifetime_.token(),
                       jobs = std::move(jobs), timeout, cgSnapshot] {
        std::vector<AXWindowReadResult> reads;
        for (const auto& job : jobs)
            reads.push_back(reader.readWindows(job.first, timeout));
        scheduler->post(owner, [this, jobs, reads = std::move(reads), cgSnapshot] {
            std::vector<platform::Pid> followUps;
            bool changed = false;
            for (std::size_t i = 0; i < jobs.size(); ++i) {
                const auto outcome = applyEventRead(jobs[i].first, jobs[i].second, reads[i], cgSnapshot, {});
                if (outcome == EventReadOutcome::staleToken)
                    continue;
                changed = changed || outcome == EventReadOutcome::changed;
                followUps.push_back(jobs[i].first);
            }
            if (changed)
                rebuildSnapshot(cgSnapshot.onScreenWindowIDs);
            for (const auto pid : followUps) {
                flushTrailingEventSource(pid);
                absentSeats_.rearm(pid);
            }
        });
    });
}

void AppTracker::pollFrontmost() {
    if (!services_.accessibility.isProcessTrusted())
        return;
    const auto pid = frontmostPID();
    if (pid && apps_.contains(*pid))
        refreshFrontmost(*pid);
}

void AppTracker::refreshFrontmost(platform::Pid pid) {
    if (!apps_.contains(pid))
        return;
    if (switches_.eventAXAsyncEnabled) {
        requestEventRefresh(pid, InventoryReconcileSource::frontmostPoll);
        return;
    }
    const auto cgSnapshot = captureCache_.snapshotProvider()();
    if (reconcileWindows(pid, cgSnapshot, now(), InventoryReconcileSource::frontmostPoll) ||
        cgSnapshot.onScreenWindowIDs != lastOnScreenCGIDs_)
        rebuildSnapshot(cgSnapshot.onScreenWindowIDs);
}

} // namespace wrenfold
