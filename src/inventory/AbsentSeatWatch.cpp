#include "inventory/AbsentSeatWatch.h"

#include "accessibility/AppWindowObserver.h"
#include "diagnostics/InventoryProbeEvents.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "inventory/AbsenceProbing.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <algorithm>
#include <utility>

namespace wrenfold {

AbsentSeatWatch::AbsentSeatWatch(Services services, TrackedApps& apps,
                                 std::function<void(platform::Pid)> requestRead)
    : services_(services), apps_(apps), requestRead_(std::move(requestRead)) {}

std::vector<AbsentSeatProbeRequest> AbsentSeatWatch::takeDue(platform::Pid pid) {
    auto* app = apps_.find(pid);
    if (!services_.enabled || !app)
        return {};
    return AbsenceProbing::takeDue(app->entry, app->observer ? &app->observer->subscriptions() : nullptr,
                                   services_.clock.uptime());
}

void AbsentSeatWatch::rearm(platform::Pid pid) {
    auto* app = apps_.find(pid);
    if (!app)
        return;
    if (!services_.enabled) {
        app->absenceProbes.cancel();
        return;
    }
    const auto rearmed = app->absenceProbes.rearm(
        app->entry, services_.clock.uptime(), [this, pid](platform::TimeInterval delay) {
            return services_.scheduler.after(delay, lifetime_.token().guard([this, pid] { rearm(pid); }));
        });
    if (rearmed == AbsenceProbing::Rearm::due)
        requestRead_(pid);
}

void AbsentSeatWatch::requestOverdue() {
    refreshProbeDue();
    const auto now = services_.clock.uptime();
    std::set<platform::Pid> due;
    for (auto it = byProbeDue_.begin(); it != byProbeDue_.end() && now >= it->first; ++it)
        due.insert(it->second);
    for (const auto pid : due) {
        if (!apps_.contains(pid))
            forgetProbeDue(pid);
    }
    for (const auto pid : apps_.inOrder(due)) {
        if (!std::as_const(apps_).find(pid)->reads.isReading())
            requestRead_(pid);
    }
}

void AbsentSeatWatch::refreshProbeDue() {
    const auto touched = probesReadAt_ ? apps_.touchedSince(*probesReadAt_) : std::nullopt;
    std::vector<platform::Pid> pids;
    if (touched) {
        pids.assign(touched->begin(), touched->end());
    } else {
        probeDue_.clear();
        byProbeDue_.clear();
        pids = apps_.order();
    }
    for (const auto pid : pids) {
        forgetProbeDue(pid);
        const auto* app = std::as_const(apps_).find(pid);
        if (!app)
            continue;
        if (const auto earliest = AbsenceProbing::earliestProbe(app->entry)) {
            probeDue_.emplace(pid, *earliest);
            byProbeDue_.emplace(*earliest, pid);
        }
    }
    probesReadAt_ = apps_.mark();
}

void AbsentSeatWatch::forgetProbeDue(platform::Pid pid) {
    if (const auto it = probeDue_.find(pid); it != probeDue_.end()) {
        byProbeDue_.erase({it->second, pid});
        probeDue_.erase(it);
    }
}

void AbsentSeatWatch::clearFirstHiddenMarks(platform::Pid pid) {
    if (auto* app = apps_.find(pid))
        AbsenceProbing::clearFirstHiddenMarks(app->entry);
}

bool AbsentSeatWatch::releases(const HiddenSeat& hidden) {
    if (!hidden.readWindowIDs || !services_.enabled)
        return false;
    const auto* tracking = apps_.find(hidden.app.pid);
    const auto judgement = AbsenceProbing::judge(
        hidden.seat, {.isOnScreen = hidden.isOnScreen,
                      .readWindowIDs = *hidden.readWindowIDs,
                      .record = tracking && tracking->observer
                                    ? tracking->observer->subscriptions().record(hidden.seat.windowNumber)
                                    : nullptr,
                      .evidence = hidden.evidence,
                      .nowUptime = services_.clock.uptime()});
    if (!judgement)
        return false;
    logProbe(hidden.app.pid, *hidden.evidence, judgement->verdict, hidden.context,
             judgement->firstHiddenAgeMs);
    return judgement->verdict == InventoryAbsenceProbeVerdict::release;
}

void AbsentSeatWatch::logProbe(platform::Pid pid, const AbsentSeatProbeEvidence& evidence,
                               InventoryAbsenceProbeVerdict verdict,
                               const std::optional<InventoryReconcileContext>& context,
                               std::optional<std::int64_t> firstHiddenAgeMs) {
    if (!services_.inventoryLog.configuration().enabled)
        return;
    const auto* app = apps_.find(pid);
    InventoryAbsenceProbePayload payload;
    payload.context = context;
    payload.pid = pid;
    payload.bundleID = app ? app->entry.bundleIdentifier : std::nullopt;
    payload.seatToken = evidence.request.seatToken;
    payload.windowNumber = evidence.request.windowNumber;
    payload.instanceID = evidence.request.instanceID;
    payload.element = evidence.element.kind;
    payload.elementMinimized = evidence.element.minimized;
    payload.elementErrorCode = evidence.element.kind == InventoryAbsenceProbeElement::dead
                                   ? std::optional(platform::code(platform::AXError::invalidUIElement))
                                   : evidence.element.errorCode;
    payload.windowSpaceIDs = evidence.windowSpaceIDs;
    if (evidence.currentSpaceIDs)
        payload.currentSpaceIDs =
            std::vector<std::int64_t>(evidence.currentSpaceIDs->begin(), evidence.currentSpaceIDs->end());
    payload.spaceClass = evidence.spaceClass();
    payload.verdict = verdict;
    payload.probeCount = evidence.request.probeCount;
    payload.firstHiddenAgeMs = firstHiddenAgeMs;
    services_.inventoryLog.record(std::move(payload), services_.clock.now());
}

} // namespace wrenfold
