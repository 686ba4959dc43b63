#include "accessibility/AppWindowObserver.h"
#include "diagnostics/InventoryProbeEvents.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "inventory/AppTracker.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace wrenfold {

std::vector<AbsentSeatProbeRequest> AppTracker::takeDueAbsenceProbes(platform::Pid pid) {
    auto* app = tracked(pid);
    if (!switches_.absentSeatReleaseEnabled || !app)
        return {};
    const auto now = services_.clock.uptime();
    std::vector<WindowEntry*> due;
    for (const auto number : app->entry.windowOrder) {
        const auto seat = app->entry.windowsByID.find(number);
        if (seat != app->entry.windowsByID.end() && seat->second.absentProbe &&
            seat->second.absentProbe->nextProbeUptime <= now)
            due.push_back(&seat->second);
    }
    std::ranges::stable_sort(due, {},
                             [](const WindowEntry* seat) { return seat->absentProbe->nextProbeUptime; });
    if (due.size() > kMaxProbesPerRead)
        due.resize(kMaxProbesPerRead);

    std::vector<AbsentSeatProbeRequest> requests;
    for (auto* seat : due) {
        const auto* record =
            app->observer ? app->observer->subscriptions().record(seat->windowNumber) : nullptr;
        if (!record) {
            seat->absentProbe.reset();
            continue;
        }
        auto& state = *seat->absentProbe;
        // Advanced now, so a read that turns out stale or unread does not repeat the probe before its
        // back-off.
        state.nextProbeUptime =
            now +
            kAbsenceProbeBackoff[std::min<std::size_t>(state.probeCount, kAbsenceProbeBackoff.size() - 1)];
        ++state.probeCount;
        requests.push_back(
            {seat->windowNumber, seat->token, record->element, record->instanceID, state.probeCount});
    }
    return requests;
}

void AppTracker::rearmAbsenceProbeTimer(platform::Pid pid) {
    auto* app = tracked(pid);
    if (!app)
        return;
    app->absenceProbeTimer.cancel();
    if (!switches_.absentSeatReleaseEnabled)
        return;
    std::optional<double> next;
    for (const auto* seat : app->entry.orderedSeats()) {
        if (seat->absentProbe)
            next = std::min(next.value_or(seat->absentProbe->nextProbeUptime),
                            seat->absentProbe->nextProbeUptime);
    }
    if (!next)
        return;
    const auto delay = *next - services_.clock.uptime();
    if (delay <= 0) {
        requestEventRefresh(pid, InventoryReconcileSource::absenceProbe);
    } else if (delay < kAbsenceTimerHorizon) {
        app->absenceProbeTimer = afterWeak(delay, [this, pid] { rearmAbsenceProbeTimer(pid); });
    }
}

void AppTracker::clearFirstHiddenMarks(platform::Pid pid) {
    auto* app = tracked(pid);
    if (!app)
        return;
    for (auto& [number, seat] : app->entry.windowsByID) {
        if (seat.absentProbe)
            seat.absentProbe->firstHidden.reset();
    }
}

bool AppTracker::evaluateHiddenSeat(WindowEntry& seat, const AppEntry& app, bool isOnScreen,
                                    const std::optional<platform::WindowNumberSet>& readWindowIDs,
                                    const AbsentSeatProbeEvidence* evidence,
                                    const std::optional<InventoryReconcileContext>& context) {
    if (!readWindowIDs || !switches_.absentSeatReleaseEnabled)
        return false;
    if (isOnScreen || readWindowIDs->contains(seat.windowNumber)) {
        seat.absentProbe.reset();
        return false;
    }
    const auto* tracking = tracked(app.pid);
    const auto* record = tracking && tracking->observer
                             ? tracking->observer->subscriptions().record(seat.windowNumber)
                             : nullptr;
    if (!record) {
        seat.absentProbe.reset();
        return false;
    }
    const auto now = services_.clock.uptime();
    auto state = seat.absentProbe.value_or(
        AbsentSeatProbeState{.nextProbeUptime = now, .probeCount = 0, .firstHidden = {}});
    if (!evidence) {
        seat.absentProbe = state;
        return false;
    }
    const auto previousMark = state.firstHidden;
    const auto verdict = AbsentSeatReleaseDecision::decide(
        {.evidenceMatches = evidence->request.seatToken == seat.token &&
                            evidence->request.windowNumber == seat.windowNumber &&
                            evidence->request.instanceID == record->instanceID,
         .element = evidence->element,
         .spaceClass = evidence->spaceClass(),
         .firstHidden = previousMark,
         .windowNumber = seat.windowNumber,
         .instanceID = evidence->request.instanceID,
         .nowUptime = now});
    switch (verdict) {
    case InventoryAbsenceProbeVerdict::markFirst:
        state.firstHidden =
            AbsentSeatProbeState::FirstHiddenMark{now, seat.windowNumber, evidence->request.instanceID};
        state.nextProbeUptime = now + AbsentSeatReleaseDecision::kConfirmAfter;
        break;
    case InventoryAbsenceProbeVerdict::holdMark:
        state.nextProbeUptime = previousMark->uptime + AbsentSeatReleaseDecision::kConfirmAfter;
        break;
    case InventoryAbsenceProbeVerdict::release:
        break;
    default:
        state.firstHidden.reset();
        break;
    }
    seat.absentProbe = state;
    logAbsenceProbe(app.pid, *evidence, verdict, context,
                    previousMark ? std::optional(static_cast<std::int64_t>(
                                       std::llround((now - previousMark->uptime) * 1000)))
                                 : std::nullopt);
    return verdict == InventoryAbsenceProbeVerdict::release;
}

void AppTracker::logAbsenceProbe(platform::Pid pid, const AbsentSeatProbeEvidence& evidence,
                                 InventoryAbsenceProbeVerdict verdict,
                                 const std::optional<InventoryReconcileContext>& context,
                                 std::optional<std::int64_t> firstHiddenAgeMs) {
    if (!isLoggingInventory())
        return;
    const auto* app = tracked(pid);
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
    services_.inventoryLog.record(std::move(payload), now());
}

} // namespace wrenfold
