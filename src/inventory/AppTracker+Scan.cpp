#include "diagnostics/InventoryProbeEvents.h"
#include "diagnostics/RawValueEnum.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "inventory/AppTracker.h"
#include "platform/Accessibility.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "platform/Processes.h"

namespace wrenfold {

namespace {

bool isCandidate(const platform::RunningApplication& application) {
    return application.activationPolicy == platform::ActivationPolicy::regular &&
           application.bundleIdentifier != platform::kBundleIdentifier && !application.isTerminated;
}

} // namespace

void AppTracker::forgetScanState(platform::Pid pid) {
    scanMemos_.erase(pid);
    scanDirtyPIDs_.erase(pid);
    scanCandidateCache_.reset();
}

std::vector<AppTracker::ScanCandidate> AppTracker::buildScanCandidates() const {
    std::vector<ScanCandidate> candidates;
    for (const auto& application : services_.workspace.runningApplications()) {
        if (isCandidate(application) && !apps_.contains(application.pid))
            candidates.push_back({application.pid, application.bundleIdentifier});
    }
    return candidates;
}

void AppTracker::scanCandidates(const std::optional<AppTrackerCGWindowSnapshot>& cgSnapshot) {
    if (isScanningCandidates_)
        return;
    const bool gated = cgSnapshot && switches_.scanGateEnabled;
    bool slowFullScanDue = false;
    if (gated) {
        const auto uptime = services_.clock.uptime();
        if (!lastFullScanUptime_ || uptime - *lastFullScanUptime_ >= kFullScanInterval) {
            lastFullScanUptime_ = uptime;
            sweepSeatlessApps();
            slowFullScanDue = true;
        }
    }

    std::vector<ProbeJob> probes;
    if (gated) {
        if (!scanCandidateCache_ || slowFullScanDue)
            scanCandidateCache_ = buildScanCandidates();
        for (const auto& candidate : *scanCandidateCache_) {
            const auto pid = candidate.pid;
            if (apps_.contains(pid) || pid <= 0 || !services_.processes.isAlive(pid))
                continue;
            ScanProbeGateDecision::Input input;
            input.captureFailed = cgSnapshot->captureFailed;
            input.windowNumbers = cgSnapshot->windowIDs(pid);
            if (const auto memo = scanMemos_.find(pid); memo != scanMemos_.end())
                input.memo = memo->second;
            input.currentIdentity = identity(pid, candidate.bundleIdentifier);
            input.workspaceDirty = scanDirtyPIDs_.contains(pid);
            input.slowFullScanDue = slowFullScanDue;
            if (ScanProbeGateDecision::shouldProbe(input)) {
                scanDirtyPIDs_.erase(pid);
                probes.push_back({pid, input.currentIdentity});
            }
        }
    } else {
        for (const auto& candidate : buildScanCandidates()) {
            scanDirtyPIDs_.erase(candidate.pid);
            probes.push_back({candidate.pid, identity(candidate.pid, candidate.bundleIdentifier)});
        }
    }
    if (probes.empty())
        return;

    isScanningCandidates_ = true;
    readQueue_->async([this, reader = reader_, clock = &services_.clock, scheduler = &services_.scheduler,
                       owner = lifetime_.token(), probes = std::move(probes), cgSnapshot] {
        const auto startedAt = clock->uptime();
        std::vector<AXWindowReadResult> reads;
        for (const auto& probe : probes)
            reads.push_back(reader.readWindows(probe.pid, kEventReadTimeout));
        const auto elapsed = clock->uptime() - startedAt;
        scheduler->post(owner, [this, probes, reads = std::move(reads), cgSnapshot, elapsed] {
            isScanningCandidates_ = false;
            admitProbedCandidates(probes, reads, cgSnapshot, elapsed);
        });
    });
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

void AppTracker::admitProbedCandidates(const std::vector<ProbeJob>& probes,
                                       const std::vector<AXWindowReadResult>& reads,
                                       const std::optional<AppTrackerCGWindowSnapshot>& handedOver,
                                       double elapsed) {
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
            scanMemos_.erase(pid);
            recordAdmission(pid, InventoryAdmissionProbeVerdict::skipProcessUnavailable, "scan");
            recordScanProbe(probes[i].identity, &read, std::nullopt,
                            InventoryAdmissionProbeVerdict::skipProcessUnavailable);
            continue;
        }
        const auto eligibility = eligibilityApplication(*application);
        auto eligible = eligibleWindows(read, eligibility, cgSnapshot);
        auto verdict = readVerdict(read, eligible.size());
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
        if (verdict == InventoryAdmissionProbeVerdict::skipNoEligible)
            scanMemos_.insert_or_assign(
                pid, ScanProbeGateDecision::Memo{probes[i].identity, cgSnapshot.windowIDs(pid), true});
        else
            scanMemos_.erase(pid);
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
