#include "accessibility/AXElementCache.h"
#include "accessibility/AppWindowObserver.h"
#include "diagnostics/InventoryProbeEvents.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "inventory/AppTracker.h"
#include "inventory/EligibleWindows.h"
#include "platform/Accessibility.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace wrenfold {

namespace {

double roundedToTenth(double value) {
    return std::round(value * 10) / 10;
}

} // namespace

// What every window callback does first; only direct seat changes advance the mutation generation.
void AppTracker::beginEventCallback(platform::Pid pid, CallbackScope scope) {
    markGateDirty(pid);
    captureCache_.advanceEventGeneration();
    if (scope != CallbackScope::readOnly)
        absentSeats_.clearFirstHiddenMarks(pid);
    if (scope == CallbackScope::changesSeats)
        advanceMutationGeneration(pid);
}

void AppTracker::handleWindowCreated(platform::Pid pid) {
    beginEventCallback(pid, CallbackScope::clearsAbsenceMarks);
    requestEventRefresh(pid, InventoryReconcileSource::windowCreated);
}

void AppTracker::handleWindowDestroyed(platform::Pid pid, platform::WindowNumber windowNumber) {
    if (!apps_.contains(pid))
        return;
    beginEventCallback(pid, CallbackScope::changesSeats);
    reconciler_.noteDestroyed(windowNumber, now());
    for (auto& [appPid, app] : apps_.byPID()) {
        app.entry.shadowTabWindowNumbers.erase(windowNumber);
        for (auto& [number, seat] : app.entry.windowsByID)
            seat.formerWindowNumbers.erase(windowNumber);
    }
    services_.elementCache.remove(pid, windowNumber);
    requestEventRefresh(pid, InventoryReconcileSource::windowDestroyed);
}

void AppTracker::handleWindowMinimized(platform::Pid pid, platform::WindowNumber windowNumber) {
    beginEventCallback(pid, CallbackScope::changesSeats);
    if (auto* app = apps_.find(pid)) {
        if (const auto seat = app->entry.windowsByID.find(windowNumber);
            seat != app->entry.windowsByID.end()) {
            seat->second.isMinimized = true;
            seat->second.isFocused = false;
        }
    }
    rebuildSnapshot();
}

void AppTracker::handleWindowDeminiaturized(platform::Pid pid, platform::WindowNumber windowNumber) {
    beginEventCallback(pid, CallbackScope::changesSeats);
    if (auto* app = apps_.find(pid)) {
        if (const auto seat = app->entry.windowsByID.find(windowNumber); seat != app->entry.windowsByID.end())
            seat->second.isMinimized = false;
    }
    rebuildSnapshot();
}

void AppTracker::handleFocusedWindowChanged(platform::Pid pid) {
    beginEventCallback(pid, CallbackScope::readOnly);
    requestEventRefresh(pid, InventoryReconcileSource::focusChanged);
}

void AppTracker::handleTitleChanged(platform::Pid pid, platform::WindowNumber) {
    beginEventCallback(pid, CallbackScope::readOnly);
    requestEventRefresh(pid, InventoryReconcileSource::titleChanged);
}

void AppTracker::handleSubscriptionDestroyNotified(platform::Pid pid, platform::WindowNumber windowNumber,
                                                   std::optional<std::uint64_t> instanceID) {
    if (!isLoggingInventory())
        return;
    const auto* app = apps_.find(pid);
    InventoryWindowSubscriptionPayload payload;
    payload.event = InventoryWindowSubscriptionEvent::destroyNotified;
    payload.pid = pid;
    payload.bundleID = app ? app->entry.bundleIdentifier : std::nullopt;
    payload.windowNumber = windowNumber;
    payload.instanceID = instanceID;
    payload.removedCurrent = instanceID.has_value();
    services_.inventoryLog.record(std::move(payload), now());
}

WindowListCaptureCache::ApplicationState AppTracker::captureState(platform::Pid pid) const {
    WindowListCaptureCache::ApplicationState state;
    if (const auto* app = apps_.find(pid)) {
        for (const auto* seat : app->entry.orderedSeats()) {
            state.hasAbsenceClock = state.hasAbsenceClock || seat->minAbsentSince.has_value();
            state.hasPhantomCandidate = state.hasPhantomCandidate || !seat->everSeenVisible;
        }
        state.observerActive = app->hasActiveObserver();
    }
    return state;
}

void AppTracker::requestEventRefresh(platform::Pid pid, InventoryReconcileSource source) {
    auto* app = apps_.find(pid);
    if (!app)
        return;
    if (!switches_.eventAXAsyncEnabled) {
        reconcileTrackedApp(pid, source);
        return;
    }
    if (app->reads.isReading()) {
        app->reads.fold(source);
        return;
    }
    const auto pending = app->reads.begin({.token = ++nextEventReadToken_,
                                           .mutationGeneration = 0,
                                           .identity = identity(pid, app->entry.bundleIdentifier),
                                           .source = source,
                                           .absenceProbes = absentSeats_.takeDue(pid)});
    auto ticket = captureCache_.makeTicket(captureState(pid));

    // The worker uses only what it was handed; the tracker may be gone when the result comes back.
    readQueue_->async([this, reader = reader_, prober = absentSeatProber_, scheduler = &services_.scheduler,
                       owner = lifetime_.token(), pid, pending, ticket = std::move(ticket),
                       snapshotProvider = captureCache_.snapshotProvider(),
                       onScreenProvider = captureCache_.onScreenProvider()] {
        auto read = reader.readWindows(pid, kEventReadTimeout);
        std::vector<AbsentSeatProbeEvidence> evidence;
        std::optional<CGSnapshotAcquisition> acquisition;
        if (pending.absenceProbes.empty()) {
            acquisition = WindowListCaptureCache::acquire(ticket, read, snapshotProvider, onScreenProvider);
        } else {
            // Probes need the window list as it is after them.
            if (read)
                evidence = prober.probe(pending.absenceProbes);
            acquisition = WindowListCaptureCache::acquireFresh(ticket, snapshotProvider);
        }
        scheduler->post(owner, [this, pid, pending, read = std::move(read),
                                acquisition = std::move(*acquisition), evidence = std::move(evidence)] {
            completeEventRead(pid, pending, read, acquisition, evidence);
        });
    });
}

void AppTracker::completeEventRead(platform::Pid pid, const PendingEventRead& pending,
                                   const AXWindowReadResult& read, const CGSnapshotAcquisition& acquisition,
                                   const std::vector<AbsentSeatProbeEvidence>& evidence) {
    captureCache_.adopt(acquisition);
    const auto outcome = applyEventRead(pid, pending, read, acquisition.snapshot, evidence);
    if (outcome == EventReadOutcome::staleToken || outcome == EventReadOutcome::skipped) {
        for (const auto& record : evidence) {
            absentSeats_.logProbe(pid, record,
                            outcome == EventReadOutcome::staleToken
                                ? InventoryAbsenceProbeVerdict::discardedStaleToken
                                : InventoryAbsenceProbeVerdict::discardedSkipped,
                            std::nullopt, std::nullopt);
        }
    }
    if (outcome == EventReadOutcome::staleToken)
        return;
    if (outcome == EventReadOutcome::changed ||
        (pending.source == InventoryReconcileSource::frontmostPoll &&
         acquisition.snapshot->onScreenWindowIDs != lastOnScreenCGIDs_))
        rebuildSnapshot(acquisition.snapshot->onScreenWindowIDs);
    flushTrailingEventSource(pid);
    absentSeats_.rearm(pid);
}

AppTracker::EventReadOutcome
AppTracker::applyEventRead(platform::Pid pid, const PendingEventRead& pending, const AXWindowReadResult& read,
                           const AppTrackerCGWindowSnapshot& cgSnapshot,
                           const std::vector<AbsentSeatProbeEvidence>& evidence) {
    auto* app = apps_.find(pid);
    // A process forgotten while its read was out: the read went with it.
    if (!app)
        return EventReadOutcome::skipped;
    switch (app->reads.complete(pending)) {
    case EventReadCoordinator::Completion::stale:
        return EventReadOutcome::staleToken;
    case EventReadCoordinator::Completion::skipped:
        return EventReadOutcome::skipped;
    case EventReadCoordinator::Completion::current:
        break;
    }
    if (!ScanAdmissionDecision::isSameProcess(identity(pid, app->entry.bundleIdentifier), pending.identity))
        return EventReadOutcome::skipped;

    PreloadedRead preloaded;
    preloaded.readMode = InventoryReconcileReadMode::timed;
    if (read) {
        platform::WindowNumberSet seen;
        for (const auto& window : *read) {
            if (window.windowNumber)
                seen.insert(*window.windowNumber);
        }
        preloaded.windows = eligiblewindows::of(windowEligibility_, read, eligiblewindows::application(app->entry), cgSnapshot);
        preloaded.outcome = {InventoryAXReadOutcomeKind::success, static_cast<int>(read->size()),
                             std::nullopt};
        preloaded.readWindowIDs = std::move(seen);
    } else {
        preloaded.outcome = {InventoryAXReadOutcomeKind::unread, 0, platform::code(read.error())};
    }
    for (const auto& record : evidence)
        preloaded.absenceEvidence.insert_or_assign(record.request.windowNumber, record);
    return reconcileWindows(pid, cgSnapshot, now(), pending.source, std::move(preloaded))
               ? EventReadOutcome::changed
               : EventReadOutcome::unchanged;
}

void AppTracker::flushTrailingEventSource(platform::Pid pid) {
    auto* app = apps_.find(pid);
    if (!app)
        return;
    if (const auto source = app->reads.takeTrailing())
        requestEventRefresh(pid, *source);
}

void AppTracker::subscribeSeatWindow(platform::Pid pid, const platform::AXElement& element,
                                     platform::WindowNumber windowNumber,
                                     const std::optional<InventoryReconcileContext>& context) {
    auto* app = apps_.find(pid);
    if (!app || !app->observer)
        return;
    const auto answer = app->observer->subscribeWindow(element, windowNumber);
    if (const auto* report = std::get_if<WindowSubscriptionAttemptReport>(&answer)) {
        logSubscriptionAttempt(*report, context, std::nullopt);
    } else if (const auto* candidate = std::get_if<WindowSubscriptionRetryCandidate>(&answer)) {
        retryCandidates_.push_back(*candidate);
        if (!retryFlushScheduled_) {
            retryFlushScheduled_ = true;
            postWeak([this] { flushSubscriptionRetries(); });
        }
    }
}

void AppTracker::logSubscriptionAttempt(const WindowSubscriptionAttemptReport& report,
                                        const std::optional<InventoryReconcileContext>& context,
                                        std::optional<std::uint64_t> flushID) {
    if (!isLoggingInventory())
        return;
    std::map<WindowSubscriptionNotification, std::int32_t> results;
    for (const auto& [item, error] : report.results)
        results.emplace(item, platform::code(error));
    const auto* app = apps_.find(report.pid);
    InventoryWindowSubscriptionPayload payload;
    payload.event = InventoryWindowSubscriptionEvent::attempt;
    payload.context = context;
    payload.flushID = flushID;
    payload.pid = report.pid;
    payload.bundleID = app ? app->entry.bundleIdentifier : std::nullopt;
    payload.windowNumber = report.windowNumber;
    payload.instanceID = report.instanceID;
    payload.previousInstanceID = report.previousInstanceID;
    payload.kind = report.kind;
    payload.results = std::move(results);
    payload.stop = report.stop;
    payload.covered = report.covered;
    payload.durationMs = roundedToTenth(report.durationMs);
    services_.inventoryLog.record(std::move(payload), now());
}

void AppTracker::flushSubscriptionRetries() {
    retryFlushScheduled_ = false;
    auto candidates = std::exchange(retryCandidates_, {});
    if (candidates.empty())
        return;
    const auto flushID = ++nextRetryFlushID_;
    auto ordered = candidates;
    std::ranges::stable_sort(ordered, [](const auto& a, const auto& b) {
        return std::tie(a.retryAt, a.pid, a.windowNumber) < std::tie(b.retryAt, b.pid, b.windowNumber);
    });
    // At most one retry per turn; the rest come back when a later round finds them due again.
    std::optional<WindowSubscriptionAttemptReport> report;
    int skipped = 0;
    for (const auto& candidate : ordered) {
        if (const auto* app = apps_.find(candidate.pid); app && app->observer)
            report = app->observer->retrySubscription(candidate);
        if (report)
            break;
        ++skipped;
    }
    if (!isLoggingInventory())
        return;
    InventorySubscriptionRetryFlushPayload payload;
    payload.flushID = flushID;
    payload.skippedInvalid = skipped;
    for (const auto& candidate : candidates)
        payload.candidates.push_back({candidate.pid, candidate.windowNumber});
    if (report) {
        payload.executedPID = report->pid;
        payload.executedWindowNumber = report->windowNumber;
        payload.durationMs = report->durationMs;
    }
    services_.inventoryLog.record(std::move(payload), now());
    if (report)
        logSubscriptionAttempt(*report, std::nullopt, flushID);
}

} // namespace wrenfold
