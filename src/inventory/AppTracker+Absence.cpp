#include "accessibility/AppWindowObserver.h"
#include "diagnostics/InventoryProbeEvents.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "inventory/AppTracker.h"
#include "platform/Clock.h"

namespace wrenfold {

std::vector<AbsentSeatProbeRequest> AppTracker::takeDueAbsenceProbes(platform::Pid pid) {
    auto* app = apps_.find(pid);
    if (!switches_.absentSeatReleaseEnabled || !app)
        return {};
    return AbsenceProbing::takeDue(app->entry, app->observer ? &app->observer->subscriptions() : nullptr,
                                   services_.clock.uptime());
}

void AppTracker::rearmAbsenceProbeTimer(platform::Pid pid) {
    auto* app = apps_.find(pid);
    if (!app)
        return;
    if (!switches_.absentSeatReleaseEnabled) {
        app->absenceProbes.cancel();
        return;
    }
    const auto rearmed = app->absenceProbes.rearm(
        app->entry, services_.clock.uptime(), [this, pid](platform::TimeInterval delay) {
            return afterWeak(delay, [this, pid] { rearmAbsenceProbeTimer(pid); });
        });
    if (rearmed == AbsenceProbing::Rearm::due)
        requestEventRefresh(pid, InventoryReconcileSource::absenceProbe);
}

void AppTracker::clearFirstHiddenMarks(platform::Pid pid) {
    if (auto* app = apps_.find(pid))
        AbsenceProbing::clearFirstHiddenMarks(app->entry);
}

bool AppTracker::evaluateHiddenSeat(WindowEntry& seat, const AppEntry& app, bool isOnScreen,
                                    const std::optional<platform::WindowNumberSet>& readWindowIDs,
                                    const AbsentSeatProbeEvidence* evidence,
                                    const std::optional<InventoryReconcileContext>& context) {
    if (!readWindowIDs || !switches_.absentSeatReleaseEnabled)
        return false;
    const auto* tracking = apps_.find(app.pid);
    const auto judgement = AbsenceProbing::judge(
        seat, {.isOnScreen = isOnScreen,
               .readWindowIDs = *readWindowIDs,
               .record = tracking && tracking->observer
                             ? tracking->observer->subscriptions().record(seat.windowNumber)
                             : nullptr,
               .evidence = evidence,
               .nowUptime = services_.clock.uptime()});
    if (!judgement)
        return false;
    logAbsenceProbe(app.pid, *evidence, judgement->verdict, context, judgement->firstHiddenAgeMs);
    return judgement->verdict == InventoryAbsenceProbeVerdict::release;
}

void AppTracker::logAbsenceProbe(platform::Pid pid, const AbsentSeatProbeEvidence& evidence,
                                 InventoryAbsenceProbeVerdict verdict,
                                 const std::optional<InventoryReconcileContext>& context,
                                 std::optional<std::int64_t> firstHiddenAgeMs) {
    if (!isLoggingInventory())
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
    services_.inventoryLog.record(std::move(payload), now());
}

} // namespace wrenfold
