#pragma once

#include "accessibility/AXWindowReader.h"
#include "accessibility/AppTrackerWindowEligibility.h"
#include "diagnostics/SessionInfo.h"
#include "inventory/AbsentSeatWatch.h"
#include "inventory/AppAdmission.h"
#include "inventory/AppEntry.h"
#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "inventory/AppTrackerServices.h"
#include "inventory/AppTrackerSwitches.h"
#include "inventory/CandidateScan.h"
#include "inventory/DiagnosticAdmissionRecord.h"
#include "inventory/EventReads.h"
#include "inventory/InventoryRecords.h"
#include "inventory/PeriodicPass.h"
#include "inventory/PreloadedRead.h"
#include "inventory/ReconcileDiagnostics.h"
#include "inventory/ReconcileGateState.h"
#include "inventory/ScanAdmissionDecision.h"
#include "inventory/ScanProbeGateDecision.h"
#include "inventory/SeatDisplays.h"
#include "inventory/SeatReconciler.h"
#include "inventory/SeatSubscriptions.h"
#include "inventory/SnapshotPublication.h"
#include "inventory/TrackedApps.h"
#include "inventory/WindowListCaptureCache.h"
#include "inventory/WindowMoveBookkeeping.h"
#include "model/VuzeSnapshot.h"
#include "platform/Lifetime.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

namespace platform {
class DispatchQueue;
} // namespace platform

// The window inventory: every tracked regular application with its window seats, published as a
// VuzeSnapshot. The tracker keeps the registry of tracked processes and the snapshot, and drives its parts:
// admission, the event reads, the seat reconciler, the absent-seat watch, the seat subscriptions, the seat
// displays, the periodic pass and the candidate scan. Main thread only; reads of other applications run on a
// worker queue and come back through the scheduler, and work each part schedules goes with that part.
class AppTracker final : public QObject {
    Q_OBJECT

public:
    // What the sessionStart event says about this program.
    using SessionInfo = wrenfold::SessionInfo;

    using Services = AppTrackerServices;

    static constexpr platform::TimeInterval kReconcileInterval = PeriodicPass::kReconcileInterval;
    static constexpr platform::TimeInterval kFrontmostPollInterval = PeriodicPass::kFrontmostPollInterval;
    static constexpr platform::TimeInterval kMaxSkipInterval = PeriodicPass::kMaxSkipInterval;
    static constexpr std::array<platform::TimeInterval, 4> kStartupScanDelays{0.5, 1.0, 2.0, 4.0};

    enum class EvictionCheck {
        evicted,
        untracked,
        finder,
        hasSeats,
        processReplaced,
        notRunning,
        stillRegular
    };

    explicit AppTracker(Services services, QObject* parent = nullptr);
    ~AppTracker() override;
    AppTracker(const AppTracker&) = delete;
    AppTracker& operator=(const AppTracker&) = delete;

    void start();
    void stop();
    bool isStarted() const { return !workspaceObservers_.empty(); }
    // True until the start's seed scan has read every application it listed.
    bool isSeeding() const { return admission_.isSeeding(); }

    // The inventory as last published: the one copy of the records, which the runtime and its readers read.
    const VuzeSnapshot& published() const { return publication_.published(); }
    // The newest inventory, published or not, made on demand (a copy: for tests and reports).
    VuzeSnapshot snapshot() const { return publication_.newest(); }
    // Brings the published inventory up to date; the runtime calls it on its turn after `snapshotChanged`.
    SnapshotPublication::Outcome publishChanges() { return publication_.publish(); }
    // Publishes exactly `snapshot` (pending changes stay pending).
    SnapshotPublication::Outcome publish(const VuzeSnapshot& snapshot) {
        return publication_.replace(snapshot);
    }
    std::vector<AppEntry> orderedAppEntries() const;
    const std::map<platform::Pid, DiagnosticAdmissionRecord>& lastAdmissionVerdictByPID() const {
        return admission_.lastVerdictByPID();
    }

    // ---- Switches as read at construction
    std::optional<platform::TimeInterval> periodicReconcileTimeout() const {
        return periodicReconcileTimeout_;
    }
    bool absentSeatReleaseEnabled() const { return switches_.absentSeatReleaseEnabled; }

    // ---- Snapshot and tracking
    // Rebuilds with these on-screen window numbers, or with the ones on screen now when none are given.
    void rebuildSnapshot(std::optional<SharedWindowNumberSet> onScreenWindowIDs = std::nullopt);
    std::optional<platform::Pid> frontmostPID();

    // ---- Displays
    void handleScreenParametersChange();
    // True when a seat's display key changed; a key seen on a new display is taken on the second pass.
    bool reattributeDisplays(const SharedCGWindowSnapshot& cgSnapshot) {
        return displays_.reattribute(cgSnapshot);
    }
    // The runtime's window moves tell the tracker their displays through this.
    bool noteWindowMoved(platform::Pid pid, platform::WindowNumber window,
                         const std::optional<std::string>& displayUUID,
                         WindowMoveBookkeeping::DisplayKeyHold hold) {
        return displays_.noteWindowMoved(pid, window, displayUUID, hold);
    }
    // A move that did not land: the seat goes back to `originDisplayUUID` or stays pinned to the target.
    WindowMoveBookkeeping::FailedMoveVerdict
    noteMoveFailed(platform::Pid pid, platform::WindowNumber window,
                   const std::optional<std::string>& targetDisplayUUID,
                   const std::optional<std::string>& originDisplayUUID) {
        return displays_.noteMoveFailed(pid, window, targetDisplayUUID, originDisplayUUID,
                                        lastOnScreenCGIDs_);
    }
    // A windowless application's chip dropped on another display shows there.
    void noteNoWindowHome(std::string_view bundleIdentifier, const std::string& displayUUID) {
        displays_.noteNoWindowHome(bundleIdentifier, displayUUID);
    }

    // ---- Event reads
    bool hasPendingEventRead(platform::Pid pid) const {
        const auto* app = apps_.find(pid);
        return app && app->reads.isReading();
    }

    // Whether the application's last seat round settled: the next one with the same inputs is not run.
    bool hasSettledRound(platform::Pid pid) const {
        const auto* app = apps_.find(pid);
        return app && app->settledRound;
    }
    // Whether that round keeps the application's very seats rather than a copy of them.
    bool settledRoundSharesSeats(platform::Pid pid) const {
        const auto* app = apps_.find(pid);
        return app && app->settledRound && app->settledRound->sharesSeatsWith(app->entry);
    }

    // ---- Candidate scan
    void scanCandidates(const std::optional<SharedCGWindowSnapshot>& cgSnapshot) {
        candidateScan_.scan(cgSnapshot, switches_.scanGateEnabled);
    }
    bool isScanningCandidates() const { return candidateScan_.isScanning(); }
    const std::map<platform::Pid, ScanProbeGateDecision::Memo>& scanMemos() const {
        return candidateScan_.memos();
    }

    // ---- Eviction of applications that left the regular policy without seats
    void sweepSeatlessApps();
    bool hasEvictionWatch(platform::Pid pid) const {
        const auto* app = apps_.find(pid);
        return app && app->evictionWatch && app->evictionWatch->isActive();
    }

    // ---- Periodic pass and frontmost poll
    void periodicReconcile() { periodicPass_.run(); }
    // A pass's window list is being captured on the read queue; the rest of that pass is still to come.
    bool isPeriodicPassCapturing() const { return periodicPass_.isCapturing(); }
    void pollFrontmost() { periodicPass_.pollFrontmost(); }
    // What the pass's skip gate says of the application over this capture now, as a walk of every application
    // would ask it.
    bool periodicPassSkipsRead(platform::Pid pid, const AppTrackerCGWindowSnapshot& cgSnapshot) const {
        const auto* app = apps_.find(pid);
        return app && periodicPass_.shouldSkipRead(*app, cgSnapshot);
    }
    std::optional<ReconcileGateState> gateState(platform::Pid pid) const {
        const auto* app = apps_.find(pid);
        return app ? app->gate : std::nullopt;
    }

Q_SIGNALS:
    // The newest inventory changed; `publishChanges` makes it the published one.
    void snapshotChanged();

private:
    // What a window notification touches before its read: nothing of the seats (focus, title), the absence
    // marks (a window appeared), or the seats themselves (destroyed, minimized, restored).
    enum class CallbackScope { readOnly, clearsAbsenceMarks, changesSeats };

    EventReads::Services readsServices();
    AppAdmission::Services admissionServices();
    PeriodicPass::Services periodicServices();
    SeatReconciler::Owner reconcilerOwner();
    EventReads::Owner readsOwner();
    AppAdmission::Owner admissionOwner();
    PeriodicPass::Owner periodicOwner();
    // Brings the newest snapshot up to date with the seats, keeping the on-screen numbers last known.
    void rebuildRecords();
    // Whether these on-screen numbers differ from the ones last known. Equal ones are kept in their place:
    // a poll at rest hands back the same set each time, which then compares by address.
    bool onScreenChanged(const SharedWindowNumberSet& onScreen);
    platform::Date now() const;
    ScanAdmissionDecision::ProcessIdentity identity(platform::Pid pid,
                                                    const std::optional<std::string>& bundleID) const;

    // Tracking
    // Registers the application unless its pid is tracked; `reconcileNow` reads its windows at once, for that
    // source.
    void trackApplication(const platform::RunningApplication& application,
                          std::optional<InventoryReconcileSource> reconcileNow);
    AppEntry makeAppEntry(const platform::RunningApplication& application) const;
    void startObserver(platform::Pid pid);
    // True when the seat list changed; false for a process not tracked.
    bool reconcileWindows(platform::Pid pid, const AppTrackerCGWindowSnapshot& cgSnapshot, platform::Date at,
                          InventoryReconcileSource source,
                          std::optional<PreloadedRead> preloaded = std::nullopt);
    void reconcileTrackedApp(platform::Pid pid, InventoryReconcileSource source);
    // Forgets the process and everything kept for it.
    void dropApplication(platform::Pid pid);
    void forgetDiagnostics(platform::Pid pid);
    void logSeatsReleasedOnExit(const AppEntry& app, InventorySeatReleasedReason reason);

    // Workspace notifications
    void observeWorkspace();
    void handleLaunch(const platform::RunningApplication& application);
    void handleTermination(platform::Pid pid);
    void setApplicationHidden(bool hidden, platform::Pid pid);
    void handleActivation(const platform::RunningApplication& application);
    void markGateDirty(platform::Pid pid);

    // Window notifications
    void beginEventCallback(platform::Pid pid, CallbackScope scope);
    void handleWindowDestroyed(platform::Pid pid, platform::WindowNumber windowNumber);
    void setSeatMinimized(platform::Pid pid, platform::WindowNumber windowNumber, bool minimized);

    // Eviction
    void startEvictionWatch(platform::Pid pid);
    EvictionCheck checkEviction(platform::Pid pid,
                                const std::optional<ScanAdmissionDecision::ProcessIdentity>& remembered);
    void evict(platform::Pid pid);

    Services services_;
    // Posted work holds this weakly and does nothing once the tracker is gone.
    platform::Lifetime lifetime_;
    platform::Logger logger_;
    AppTrackerSwitches switches_;
    std::optional<platform::TimeInterval> periodicReconcileTimeout_;
    TrackedApps apps_;
    AXWindowReader reader_;
    ReconcileDiagnostics diagnostics_;
    SeatDisplays displays_;
    AppTrackerWindowEligibility windowEligibility_;
    WindowListCaptureCache captureCache_;
    std::shared_ptr<platform::DispatchQueue> readQueue_;
    CandidateScan candidateScan_;
    SeatSubscriptions subscriptions_;
    AbsentSeatWatch absentSeats_;
    SeatReconciler reconciler_;
    EventReads reads_;
    AppAdmission admission_;
    PeriodicPass periodicPass_;

    InventoryRecords records_;
    SnapshotPublication publication_;
    platform::WorkspaceObservation screenParametersObserver_;
    std::vector<platform::WorkspaceObservation> workspaceObservers_;
    SharedWindowNumberSet lastOnScreenCGIDs_;
    std::optional<platform::Pid> cachedFrontmostPID_;
};

} // namespace wrenfold
