#include "diagnostics/InventoryProbeEvents.h"
#include "diagnostics/RawValueEnum.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "inventory/AppTracker.h"
#include "inventory/EligibleWindows.h"
#include "platform/Accessibility.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Clock.h"

namespace wrenfold {

void AppTracker::scanCandidates(const std::optional<AppTrackerCGWindowSnapshot>& cgSnapshot) {
    candidateScan_.scan(cgSnapshot, switches_.scanGateEnabled);
}

void AppTracker::recordScanProbe(const ScanAdmissionDecision::ProcessIdentity& probed,
                                 const AXWindowReadResult* read, std::optional<int> eligibleCount,
                                 InventoryAdmissionProbeVerdict verdict) {
    if (!isLoggingInventory())
        return;
    InventoryAdmissionProbePayload payload{
        .source = InventoryAdmissionProbeSource::scan,
        .pid = probed.pid,
        .bundleID = probed.bundleID,
        .processStartTimeSec = probed.startTimeSec,
        .processStartTimeUsec = probed.startTimeUsec,
        .readMode = InventoryReconcileReadMode::timed,
        .messagingTimeoutMs = static_cast<int>(std::lround(kEventReadTimeout * 1000)),
        .maxAttempts = 1,
        .readResult = read && *read ? InventoryAdmissionProbeReadResult::success
                                    : InventoryAdmissionProbeReadResult::unread,
        .errorCode = read && !*read ? std::optional(platform::code(read->error())) : std::nullopt,
        .rawWindowCount = read && *read ? std::optional(static_cast<int>((*read)->size())) : std::nullopt,
        .eligibleWindowCount = eligibleCount,
        .verdict = verdict};
    services_.inventoryLog.record(std::move(payload), now());
}

void AppTracker::admitProbedCandidates(const CandidateScan::ReadBack& scanned) {
    const auto& [probes, reads, handedOver, elapsed] = scanned;
    if (probes.empty())
        return;
    // A slow probe no longer trusts the window list it started from.
    const auto cgSnapshot =
        handedOver && elapsed <= kScanSnapshotTrust ? *handedOver : captureCache_.snapshotProvider()();
    bool admitted = false;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const auto pid = probes[i].pid;
        const auto& read = reads[i];
        const auto application = services_.workspace.runningApplication(pid);
        if (!application) {
            candidateScan_.rememberProbe(pid, std::nullopt);
            recordAdmission(pid, InventoryAdmissionProbeVerdict::skipProcessUnavailable, "scan");
            recordScanProbe(probes[i].identity, &read, std::nullopt,
                            InventoryAdmissionProbeVerdict::skipProcessUnavailable);
            continue;
        }
        const auto eligibility = eligiblewindows::application(*application);
        auto eligible = eligiblewindows::of(windowEligibility_, read, eligibility, cgSnapshot);
        auto verdict = eligiblewindows::readVerdict(read, eligible.size());
        if (application->activationPolicy != platform::ActivationPolicy::regular ||
            application->bundleIdentifier == platform::kBundleIdentifier)
            verdict = InventoryAdmissionProbeVerdict::skipNotRegular;
        else if (application->isTerminated)
            verdict = InventoryAdmissionProbeVerdict::skipTerminated;
        else if (apps_.contains(pid))
            verdict = InventoryAdmissionProbeVerdict::skipAlreadyTracked;
        else if (!ScanAdmissionDecision::isSameProcess(probes[i].identity,
                                                       identity(pid, application->bundleIdentifier)))
            verdict = InventoryAdmissionProbeVerdict::skipIdentityMismatch;
        recordAdmission(pid, verdict, "scan");
        recordScanProbe(probes[i].identity, &read,
                        read ? std::optional(static_cast<int>(eligible.size())) : std::nullopt, verdict);
        candidateScan_.rememberProbe(pid, verdict == InventoryAdmissionProbeVerdict::skipNoEligible
                                              ? std::optional(ScanProbeGateDecision::Memo{
                                                    probes[i].identity, cgSnapshot.windowIDs(pid), true})
                                              : std::nullopt);
        if (verdict != InventoryAdmissionProbeVerdict::admit)
            continue;
        const int rawCount = static_cast<int>(read->size());
        admitApplication(*application, std::move(eligible),
                         {.kind = InventoryAXReadOutcomeKind::success,
                          .rawWindowCount = rawCount,
                          .errorCode = std::nullopt},
                         cgSnapshot, InventoryReconcileSource::initialEnumeration,
                         InventoryReconcileReadMode::timed);
        logger_.info("scan: admitted pid={} ({})",
                     {platform::pub(std::to_string(pid)), platform::pub(application->localizedName.value_or(
                                                              application->bundleIdentifier.value_or("?")))});
        admitted = true;
    }
    if (admitted)
        rebuildSnapshot(cgSnapshot.onScreenWindowIDs);
}

} // namespace wrenfold
