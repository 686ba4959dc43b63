#include "inventory/CandidateScan.h"

#include "platform/BundleIdentifiers.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "platform/Processes.h"
#include "platform/Workspace.h"

namespace wrenfold {

namespace {

bool isCandidate(const platform::RunningApplication& application) {
    return application.activationPolicy == platform::ActivationPolicy::regular &&
           application.bundleIdentifier != platform::kBundleIdentifier && !application.isTerminated;
}

} // namespace

CandidateScan::CandidateScan(Services services, Owner owner, platform::TimeInterval probeTimeout)
    : services_(std::move(services)), owner_(std::move(owner)), probeTimeout_(probeTimeout) {}

void CandidateScan::scheduleScans(std::span<const platform::TimeInterval> delays) {
    for (const auto delay : delays)
        scheduledScans_.push_back(
            services_.scheduler.after(delay, lifetime_.token().guard([this] { scan(std::nullopt, false); })));
}

std::vector<CandidateScan::Candidate> CandidateScan::buildCandidates() const {
    std::vector<Candidate> candidates;
    for (const auto& application : services_.workspace.runningApplications()) {
        if (isCandidate(application) && !owner_.isTracked(application.pid))
            candidates.push_back({application.pid, application.bundleIdentifier});
    }
    return candidates;
}

ScanAdmissionDecision::ProcessIdentity CandidateScan::identity(const Candidate& candidate) const {
    return ScanAdmissionDecision::ProcessIdentity::of(
        candidate.pid, services_.processes.startTime(candidate.pid), candidate.bundleIdentifier);
}

void CandidateScan::scan(const std::optional<SharedCGWindowSnapshot>& cgSnapshot, bool gateEnabled) {
    if (isScanning_)
        return;
    std::vector<Probe> probes;
    if (cgSnapshot && gateEnabled) {
        const auto uptime = services_.clock.uptime();
        const bool slowFullScanDue =
            !lastFullScanUptime_ || uptime - *lastFullScanUptime_ >= kFullScanInterval;
        if (slowFullScanDue) {
            lastFullScanUptime_ = uptime;
            owner_.sweep();
        }
        probes = gatedProbes(*cgSnapshot, slowFullScanDue);
    } else {
        for (const auto& candidate : buildCandidates()) {
            dirtyPIDs_.erase(candidate.pid);
            probes.push_back({candidate.pid, identity(candidate)});
        }
    }
    if (!probes.empty())
        readProbes(std::move(probes), cgSnapshot);
}

std::vector<CandidateScan::Probe> CandidateScan::gatedProbes(const AppTrackerCGWindowSnapshot& cgSnapshot,
                                                             bool slowFullScanDue) {
    if (!candidateCache_ || slowFullScanDue)
        candidateCache_ = buildCandidates();
    std::vector<Probe> probes;
    for (const auto& candidate : *candidateCache_) {
        const auto pid = candidate.pid;
        if (owner_.isTracked(pid) || pid <= 0 || !services_.processes.isAlive(pid))
            continue;
        ScanProbeGateDecision::Input input;
        input.captureFailed = cgSnapshot.captureFailed;
        input.windowNumbers = cgSnapshot.windowIDs(pid);
        if (const auto memo = memos_.find(pid); memo != memos_.end())
            input.memo = memo->second;
        input.currentIdentity = identity(candidate);
        input.workspaceDirty = dirtyPIDs_.contains(pid);
        input.slowFullScanDue = slowFullScanDue;
        if (ScanProbeGateDecision::shouldProbe(input)) {
            dirtyPIDs_.erase(pid);
            probes.push_back({pid, input.currentIdentity});
        }
    }
    return probes;
}

void CandidateScan::readProbes(std::vector<Probe> probes,
                               const std::optional<SharedCGWindowSnapshot>& cgSnapshot) {
    isScanning_ = true;
    services_.readQueue->async([this, reader = services_.reader, clock = &services_.clock,
                                scheduler = &services_.scheduler, token = lifetime_.token(),
                                timeout = probeTimeout_, probes = std::move(probes), cgSnapshot] {
        ReadBack back{.probes = probes, .reads = {}, .cgSnapshot = cgSnapshot, .elapsed = 0};
        const auto startedAt = clock->uptime();
        for (const auto& probe : back.probes)
            back.reads.push_back(reader.readWindows(probe.pid, timeout));
        back.elapsed = clock->uptime() - startedAt;
        scheduler->post(token, [this, back = std::move(back)] {
            isScanning_ = false;
            owner_.admit(back);
        });
    });
}

void CandidateScan::rememberProbe(platform::Pid pid, std::optional<ScanProbeGateDecision::Memo> memo) {
    if (memo)
        memos_.insert_or_assign(pid, std::move(*memo));
    else
        memos_.erase(pid);
}

void CandidateScan::noteLaunched(platform::Pid pid) {
    dirtyPIDs_.insert(pid);
    candidateCache_.reset();
}

void CandidateScan::forget(platform::Pid pid) {
    memos_.erase(pid);
    dirtyPIDs_.erase(pid);
    candidateCache_.reset();
}

void CandidateScan::reset() {
    scheduledScans_.clear();
    memos_.clear();
    dirtyPIDs_.clear();
    lastFullScanUptime_.reset();
    candidateCache_.reset();
}

} // namespace wrenfold
