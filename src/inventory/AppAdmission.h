#pragma once

#include "accessibility/AXWindowReader.h"
#include "accessibility/AppTrackerWindowEligibility.h"
#include "diagnostics/InventoryLogRecords.h"
#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "inventory/CandidateScan.h"
#include "inventory/DiagnosticAdmissionRecord.h"
#include "inventory/PreloadedRead.h"
#include "inventory/ScanAdmissionDecision.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wrenfold {

namespace platform {
class ApplicationHandle;
class Clock;
class DispatchQueue;
class Environment;
class Processes;
} // namespace platform

class WindowInventoryAnomalyLog;
class WindowListCaptureCache;

// Lets applications into the inventory: the seed scan at start, the retries after a launch, and the
// candidates the candidate scan probed. Keeps the last verdict per process and owns the retry timers, which
// go with it. Main thread only; reads run on the read queue.
class AppAdmission {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::Workspace& workspace;
        platform::Processes& processes;
        const platform::Environment& environment;
        platform::SystemLog& systemLog;
        WindowInventoryAnomalyLog& inventoryLog;
        std::shared_ptr<platform::DispatchQueue> readQueue;
        // Serial: the retries' reads come back in the order they were asked, so applications launched
        // together are admitted in their launch order.
        std::shared_ptr<platform::DispatchQueue> retryQueue;
        AXWindowReader reader;
        const AppTrackerWindowEligibility& eligibility;
        const WindowListCaptureCache& captureCache;
        CandidateScan& candidateScan;
    };
    // What admission asks of the tracker.
    struct Owner {
        std::function<bool(platform::Pid)> isTracked;
        // Tracks the application; with a source its windows are read and reconciled at once.
        std::function<void(const platform::RunningApplication&, std::optional<InventoryReconcileSource>)>
            track;
        // Reconciles a tracked application with `read`, the windows admission read.
        std::function<void(platform::Pid, const AppTrackerCGWindowSnapshot&, InventoryReconcileSource,
                           PreloadedRead read)>
            reconcile;
        // Reads a tracked application's windows again and publishes what changed.
        std::function<void(platform::Pid, InventoryReconcileSource)> refresh;
        std::function<void(std::optional<SharedWindowNumberSet> onScreen)> publish;
    };

    static constexpr std::array<platform::TimeInterval, 4> kLaunchRetryDelays{0.2, 0.5, 1.0, 2.0};
    // A probe that took longer is judged against a fresh window list.
    static constexpr platform::TimeInterval kScanSnapshotTrust = 1.0;

    AppAdmission(Services services, Owner owner, platform::TimeInterval scanProbeTimeout);
    // Where the applications awaiting a retry are a complete type.
    ~AppAdmission();
    AppAdmission(const AppAdmission&) = delete;
    AppAdmission& operator=(const AppAdmission&) = delete;

    // Applications the seed scan reads and admits in one turn of the main loop. More than this are read on
    // later turns, once the window list was captured off the main thread, each slice published when it is
    // done: a desktop of hundreds of applications fills the strip over a few frames instead of holding the
    // main thread for one long turn. As each publication costs the whole snapshot, a seed has at most
    // kMaxSeedSlices slices, and reaches that many already at a few hundred applications (slices of at
    // least kMinSeedSlice), so that its total work grows in step with the desktop past that.
    static constexpr std::size_t kSeedAtOnce = 32;
    static constexpr std::size_t kMinSeedSlice = 8;
    static constexpr std::size_t kMaxSeedSlices = 16;
    // How far apart the slices are: the publication of one slice, and the drawing and input it lets through,
    // get turns of their own before the next slice.
    static constexpr platform::TimeInterval kSeedSliceInterval = 0.016;

    // Reads every running regular application and admits those with an eligible window (the Finder always);
    // at once when they are few, else in slices on the turns that follow.
    void runSeedScan();
    // Tries again after each of `delays` to admit a launched application that had no eligible window.
    void scheduleRetries(const platform::RunningApplication& application,
                         std::span<const platform::TimeInterval> delays);
    // Admits at once, in launch order, those launched before `pid` that wait for their retries and show an
    // eligible window: the activation that admits `pid` at once would otherwise put it before them, as it
    // does where an application launches as its first window maps and the window manager activates the last
    // of several mapped together.
    void admitLaunchedBefore(platform::Pid pid);
    void admitProbedCandidates(const CandidateScan::ReadBack& scanned);
    bool isSeeding() const { return seed_ != nullptr; }
    // True while a seed scan under way has yet to read the application.
    bool awaitsSeed(platform::Pid pid) const;

    const std::map<platform::Pid, DiagnosticAdmissionRecord>& lastVerdictByPID() const {
        return lastVerdictByPID_;
    }
    void forget(platform::Pid pid) { lastVerdictByPID_.erase(pid); }
    // Forgets every verdict and cancels the retries and the seed slices still to come.
    void reset();

private:
    // A seed scan under way.
    struct Seed {
        std::uint64_t serial = 0;
        platform::TimeInterval startedAt = 0;
        std::optional<platform::TimeInterval> timeout;
        AppTrackerCGWindowSnapshot cgSnapshot;
        platform::TimeInterval capturedAt = 0; // when `cgSnapshot` was taken
        // The applications running when the scan began, in launch order; `next` is the first not yet read.
        std::vector<platform::RunningApplication> applications;
        std::size_t sliceSize = kSeedAtOnce;
        std::size_t next = 0;
        std::unordered_map<platform::Pid, std::size_t> placeByPID;
        long admitted = 0;
        std::vector<std::string> unreadNames;
        platform::TimerHandle nextSlice;
    };
    struct SeedRead {
        const platform::RunningApplication& application;
        const AXWindowReadResult& read;
        std::size_t eligibleCount = 0;
        std::optional<platform::TimeInterval> timeout;
        InventoryAdmissionProbeVerdict verdict;
    };

    void captureForSeed();
    void scheduleSeedSlice();
    // `listedThisTurn`: the applications were listed on this turn, so none can have changed since.
    void runSeedSlice(bool listedThisTurn);
    bool isLogging() const;
    platform::Date now() const;
    ScanAdmissionDecision::ProcessIdentity identity(platform::Pid pid,
                                                    const std::optional<std::string>& bundleID) const;
    // True when the seed read admits the application.
    bool seedOne(const platform::RunningApplication& application,
                 const AppTrackerCGWindowSnapshot& cgSnapshot, std::optional<platform::TimeInterval> timeout,
                 std::vector<std::string>& unreadNames);
    void logSeedProbe(const SeedRead& seed);
    void admit(const platform::RunningApplication& application, std::vector<AXWindowSnapshot> eligible,
               const InventoryAXReadOutcome& outcome, const AppTrackerCGWindowSnapshot& cgSnapshot,
               InventoryReconcileSource source, InventoryReconcileReadMode readMode);
    void attemptRetry(const platform::ApplicationHandle& handle);
    void completeRetry(const platform::ApplicationHandle& handle,
                       const ScanAdmissionDecision::ProcessIdentity& before, const AXWindowReadResult& read);
    InventoryAdmissionProbeVerdict scanVerdict(const CandidateScan::Probe& probe,
                                               const platform::RunningApplication& application,
                                               InventoryAdmissionProbeVerdict readVerdict) const;
    void recordScanProbe(const ScanAdmissionDecision::ProcessIdentity& probed, const AXWindowReadResult* read,
                         std::optional<int> eligibleCount, InventoryAdmissionProbeVerdict verdict);
    void record(platform::Pid pid, InventoryAdmissionProbeVerdict verdict, std::string_view source);

    Services services_;
    Owner owner_;
    platform::TimeInterval scanProbeTimeout_;
    platform::Logger logger_;
    std::map<platform::Pid, DiagnosticAdmissionRecord> lastVerdictByPID_;
    std::uint64_t nextRetryID_ = 0;
    std::map<std::uint64_t, platform::TimerHandle> retries_;
    // Launched applications not yet admitted whose retries are still to come, in launch order.
    std::vector<platform::ApplicationHandle> awaitingRetry_;
    std::unique_ptr<Seed> seed_;
    std::uint64_t seedSerial_ = 0;
    // Reads out on the read queue come back only while admission lives.
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
