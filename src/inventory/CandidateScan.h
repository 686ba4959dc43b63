#pragma once

#include "accessibility/AXWindowReader.h"
#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "inventory/ScanAdmissionDecision.h"
#include "inventory/ScanProbeGateDecision.h"
#include "inventory/WindowListCaptureCache.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class DispatchQueue;
class Processes;
class Workspace;
} // namespace platform

// Finds regular applications the tracker does not track yet by reading their windows on the read queue, and
// hands the reads back on the main thread for admission. With a window list and the gate on, an application
// that had no eligible window is probed again only once its windows, its process or its launch state change,
// and every candidate once per full-scan interval. One scan runs at a time.
class CandidateScan {
public:
    struct Candidate {
        platform::Pid pid = 0;
        std::optional<std::string> bundleIdentifier;
    };
    struct Probe {
        platform::Pid pid = 0;
        ScanAdmissionDecision::ProcessIdentity identity;
    };
    // A finished scan as it comes back to the main thread; `reads` line up with `probes`.
    struct ReadBack {
        std::vector<Probe> probes;
        std::vector<AXWindowReadResult> reads;
        std::optional<SharedCGWindowSnapshot> cgSnapshot;
        platform::TimeInterval elapsed = 0;
    };
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::Workspace& workspace;
        platform::Processes& processes;
        std::shared_ptr<platform::DispatchQueue> readQueue;
        AXWindowReader reader;
    };
    // What the scan asks of its owner.
    struct Owner {
        std::function<bool(platform::Pid)> isTracked;
        // Runs before each full scan.
        std::function<void()> sweep;
        std::function<void(const ReadBack&)> admit;
    };

    // The gated scan probes every candidate once this long after its last full scan.
    static constexpr platform::TimeInterval kFullScanInterval = 60.0;

    CandidateScan(Services services, Owner owner, platform::TimeInterval probeTimeout);
    CandidateScan(const CandidateScan&) = delete;
    CandidateScan& operator=(const CandidateScan&) = delete;

    // Scans once after each of `delays`; only reset() or the scan's end cancels these.
    void scheduleScans(std::span<const platform::TimeInterval> delays);
    // Probes the candidates; gated by `cgSnapshot` when `gateEnabled`. Does nothing while a scan runs.
    void scan(const std::optional<SharedCGWindowSnapshot>& cgSnapshot, bool gateEnabled);
    std::vector<Candidate> buildCandidates() const;

    bool isScanning() const { return isScanning_; }
    const std::map<platform::Pid, ScanProbeGateDecision::Memo>& memos() const { return memos_; }
    // What the admission of a probe found: a memo holds off the next probes, none forgets the last.
    void rememberProbe(platform::Pid pid, std::optional<ScanProbeGateDecision::Memo> memo);
    // The application launched: the next gated scan probes it.
    void noteLaunched(platform::Pid pid);
    void forget(platform::Pid pid);
    // Forgets what the probes found and cancels the scans still to come.
    void reset();

private:
    ScanAdmissionDecision::ProcessIdentity identity(const Candidate& candidate) const;
    std::vector<Probe> gatedProbes(const AppTrackerCGWindowSnapshot& cgSnapshot, bool slowFullScanDue);
    void readProbes(std::vector<Probe> probes, const std::optional<SharedCGWindowSnapshot>& cgSnapshot);

    Services services_;
    Owner owner_;
    platform::TimeInterval probeTimeout_;
    bool isScanning_ = false;
    std::map<platform::Pid, ScanProbeGateDecision::Memo> memos_;
    std::set<platform::Pid> dirtyPIDs_;
    std::optional<platform::TimeInterval> lastFullScanUptime_;
    std::optional<std::vector<Candidate>> candidateCache_;
    std::vector<platform::TimerHandle> scheduledScans_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
