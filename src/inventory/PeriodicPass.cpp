#include "inventory/PeriodicPass.h"

#include "accessibility/AppWindowObserver.h"
#include "inventory/AbsentSeatWatch.h"
#include "inventory/EventReads.h"
#include "inventory/PeriodicReconcileSkipDecision.h"
#include "inventory/SeatReconciler.h"
#include "inventory/WindowListCaptureCache.h"
#include "platform/Accessibility.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Clock.h"
#include "platform/DesktopRoles.h"
#include "platform/DispatchQueue.h"
#include "platform/Processes.h"
#include "platform/Workspace.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace wrenfold {

PeriodicPass::PeriodicPass(Services services, Settings settings, TrackedApps& apps, Owner owner)
    : services_(services), settings_(settings), apps_(apps), owner_(std::move(owner)), skips_(apps),
      logger_(services_.systemLog, "app-tracker") {}

void PeriodicPass::start() {
    // Ticks only post the work, so a handler never runs inside the timer callback.
    reconcileTimer_ = services_.scheduler.every(
        kReconcileInterval, [this] { services_.scheduler.post(lifetime_.token(), [this] { run(); }); });
    frontmostPollTimer_ = services_.scheduler.every(kFrontmostPollInterval, [this] {
        services_.scheduler.post(lifetime_.token(), [this] { pollFrontmost(); });
    });
}

void PeriodicPass::stop() {
    reconcileTimer_.cancel();
    frontmostPollTimer_.cancel();
    ++captureGeneration_;
    capturing_ = false;
    changedWhileCapturing_ = false;
}

void PeriodicPass::run() {
    if (!services_.accessibility.isProcessTrusted())
        return;
    const auto at = services_.clock.now();
    services_.reconciler.expireDestroyed(at);
    if (settings_.frontmostCacheEnabled) {
        if (const auto frontmost = services_.workspace.frontmostPid())
            owner_.noteFrontmost(*frontmost);
    }
    const bool changed = dropGoneProcesses();
    if (readsInBackground()) {
        captureThenFinish(changed);
        return;
    }
    finish(services_.captureCache.snapshotProvider()(), at, changed);
}

void PeriodicPass::captureThenFinish(bool dropped) {
    changedWhileCapturing_ = changedWhileCapturing_ || dropped;
    // One capture at a time: a pass that comes while one is under way leaves the rest to that one.
    if (capturing_)
        return;
    capturing_ = true;
    auto finishCapture = [this, generation = captureGeneration_](const SharedCGWindowSnapshot& cgSnapshot) {
        if (generation != captureGeneration_)
            return;
        capturing_ = false;
        const bool changed = std::exchange(changedWhileCapturing_, false);
        if (!services_.accessibility.isProcessTrusted())
            return;
        finish(cgSnapshot, services_.clock.now(), changed);
    };
    const auto& capture = services_.captureCache.snapshotProvider();
    if (services_.captureCache.snapshotIsCurrent()) {
        // The window server hands back the list it last gave, so the capture needs no worker's wake-up; the
        // pass still finishes on a later turn.
        services_.scheduler.post(lifetime_.token(), [finishCapture = std::move(finishCapture),
                                                     cgSnapshot = capture()] { finishCapture(cgSnapshot); });
        return;
    }
    platform::asyncThenMain(
        *services_.captureQueue, services_.scheduler, lifetime_.token(), [capture] { return capture(); },
        std::move(finishCapture));
}

void PeriodicPass::finish(const SharedCGWindowSnapshot& cgSnapshot, platform::Date at, bool changed) {
    if (!cgSnapshot->captureFailed)
        changed = owner_.reattributeDisplays(cgSnapshot) || changed;
    readAll(cgSnapshot, at, changed);
    owner_.scanCandidates(cgSnapshot);
}

bool PeriodicPass::dropGoneProcesses() {
    std::vector<platform::Pid> gone;
    // One question for the whole set: the host answers it from the exits since the last pass.
    for (const auto pid : services_.processes.notAlive(apps_.order())) {
        if (const auto* app = std::as_const(apps_).find(pid);
            app && platform::isResidentFileManager(app->entry.bundleIdentifier))
            continue;
        gone.push_back(pid);
        logger_.info("reconcile: pid={} no longer exists (POSIX kill(0) == ESRCH), removing stale entry",
                     {platform::pub(std::to_string(pid))});
    }
    for (const auto pid : gone)
        owner_.dropGone(pid);
    return !gone.empty();
}

void PeriodicPass::readAll(const SharedCGWindowSnapshot& cgSnapshot, platform::Date at, bool changed) {
    if (!settings_.readTimeout || !settings_.asynchronousReads) {
        const auto order = apps_.order();
        for (const auto pid : order)
            changed =
                owner_.reconcile(pid, cgSnapshot, at, InventoryReconcileSource::periodicReconcile) || changed;
        if (changed)
            owner_.publish(cgSnapshot.onScreenWindowIDs());
        return;
    }
    if (changed)
        owner_.publish(cgSnapshot.onScreenWindowIDs());
    if (services_.absentSeats.isEnabled())
        services_.absentSeats.requestOverdue();
    std::vector<platform::Pid> toRead;
    for (const auto pid : skips_.toDecide(cgSnapshot, services_.clock.uptime(), kMaxSkipInterval)) {
        const auto* app = std::as_const(apps_).find(pid);
        if (!app || app->reads.isReading())
            continue;
        if (settings_.skipEnabled && shouldSkipRead(*app, cgSnapshot)) {
            skips_.noteSkipped(pid, app->gate->lastFullReadUptime);
            continue;
        }
        toRead.push_back(pid);
    }
    skips_.settle(cgSnapshot);
    services_.reads.readInOrder(toRead, cgSnapshot, settings_.readTimeout);
}

bool PeriodicPass::shouldSkipRead(const TrackedApp& tracking,
                                  const AppTrackerCGWindowSnapshot& cgSnapshot) const {
    const auto& app = tracking.entry;
    PeriodicReconcileSkipDecision::Input input;
    input.captureFailed = cgSnapshot.captureFailed;
    input.currentWindowNumbers = &cgSnapshot.windowIDs(app.pid);
    input.observerActive = tracking.hasActiveObserver();
    input.maxSkipInterval = kMaxSkipInterval;
    input.uptimeSinceLastFullRead = std::numeric_limits<double>::infinity();
    const auto seats = app.seatFlags();
    input.hasAbsenceClock = seats.hasAbsenceClock;
    input.hasPhantomCandidate = seats.hasPhantomCandidate;
    input.allSeatsSubscribed = true;
    if (input.observerActive && !app.windowOrder.empty()) {
        const auto& ledger = tracking.observer->subscriptions();
        input.allSeatsSubscribed = std::ranges::all_of(app.windowOrder, [&](platform::WindowNumber number) {
            const auto* record = ledger.record(number);
            return record && record->isCovered();
        });
    }
    if (tracking.gate) {
        const auto& gate = *tracking.gate;
        input.lastObservedWindowNumbers = &gate.lastWindowNumbers;
        input.dirtySinceLastRead = gate.dirty;
        input.lastReadWasUnread = gate.lastReadWasUnread;
        input.lastRoundChanged = gate.lastRoundChanged;
        input.uptimeSinceLastFullRead = services_.clock.uptime() - gate.lastFullReadUptime;
        if (services_.absentSeats.isEnabled()) {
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

void PeriodicPass::pollFrontmost() {
    if (!services_.accessibility.isProcessTrusted())
        return;
    const auto pid = owner_.frontmostPID();
    if (pid && apps_.contains(*pid))
        refreshFrontmost(*pid);
}

void PeriodicPass::refreshFrontmost(platform::Pid pid) {
    if (settings_.asynchronousReads) {
        services_.reads.request(pid, InventoryReconcileSource::frontmostPoll);
        return;
    }
    const auto cgSnapshot = services_.captureCache.snapshotProvider()();
    if (owner_.reconcile(pid, cgSnapshot, services_.clock.now(), InventoryReconcileSource::frontmostPoll) ||
        owner_.onScreenChanged(cgSnapshot.onScreenWindowIDs()))
        owner_.publish(cgSnapshot.onScreenWindowIDs());
}

} // namespace wrenfold
