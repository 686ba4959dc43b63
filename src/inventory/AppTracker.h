#pragma once

#include "accessibility/AXWindowReader.h"
#include "accessibility/AppTrackerWindowEligibility.h"
#include "accessibility/WindowSubscriptionLedger.h"
#include "diagnostics/InventoryLogRecords.h"
#include "diagnostics/InventoryPhantomHeldDeduplicator.h"
#include "diagnostics/IssueUnreadStreak.h"
#include "diagnostics/SessionInfo.h"
#include "inventory/AbsentSeatProber.h"
#include "inventory/AbsentSeatWatch.h"
#include "inventory/AppAdmission.h"
#include "inventory/AppEntry.h"
#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "inventory/AppTrackerServices.h"
#include "inventory/AppTrackerSwitches.h"
#include "inventory/PreloadedRead.h"
#include "inventory/CandidateScan.h"
#include "inventory/DiagnosticAdmissionRecord.h"
#include "inventory/ReconcileDiagnostics.h"
#include "inventory/ReconcileGateState.h"
#include "inventory/ScanAdmissionDecision.h"
#include "inventory/ScanProbeGateDecision.h"
#include "inventory/SeatDisplays.h"
#include "inventory/SeatReconciler.h"
#include "inventory/TrackedApps.h"
#include "inventory/WindowListCaptureCache.h"
#include "inventory/WindowMoveBookkeeping.h"
#include "model/VuzeSnapshot.h"
#include "model/WindowDisplayAttribution.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Accessibility;
class ApplicationHandle;
class Clock;
class Displays;
class DispatchQueue;
class DispatchQueues;
class Environment;
class Processes;
class WindowServer;
} // namespace platform

class AXElementCache;
struct WindowSubscriptionAttemptReport;
class AppWindowObserver;
class IssueLog;
class WindowInventoryAnomalyLog;

// The window inventory: every tracked regular application with its window seats, published as a
// VuzeSnapshot. Main thread only; reads of other applications run on a worker queue and come back through the
// scheduler, and everything that is scheduled refers to the tracker weakly.
class AppTracker final : public QObject {
    Q_OBJECT

public:
    // What the sessionStart event says about this program.
    using SessionInfo = wrenfold::SessionInfo;

    using Services = AppTrackerServices;

    static constexpr platform::TimeInterval kEventReadTimeout = 0.1;
    static constexpr platform::TimeInterval kReconcileInterval = 5.0;
    static constexpr platform::TimeInterval kFrontmostPollInterval = 0.5;
    // The periodic pass leaves an unchanged application unread for at most this much uptime.
    static constexpr platform::TimeInterval kMaxSkipInterval = 30.0;
    static constexpr std::array<platform::TimeInterval, 4> kStartupScanDelays{0.5, 1.0, 2.0, 4.0};

    enum class EventReadOutcome { unchanged, changed, staleToken, skipped };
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

    const VuzeSnapshot& snapshot() const { return snapshot_; }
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
    void rebuildSnapshot(std::optional<WindowNumberSet> onScreenWindowIDs = std::nullopt);
    // Registers the application unless its pid is tracked; `reconcileNow` reads its windows at once, for that
    // source.
    void trackApplication(const platform::RunningApplication& application,
                          std::optional<InventoryReconcileSource> reconcileNow);
    void reconcileTrackedApp(platform::Pid pid, InventoryReconcileSource source);
    std::optional<platform::Pid> frontmostPID();

    // ---- Workspace application events
    void handleLaunch(const platform::RunningApplication& application);
    void handleTermination(platform::Pid pid);
    void setApplicationHidden(bool hidden, platform::Pid pid);
    void handleActivation(const platform::RunningApplication& application);

    // ---- Displays
    void handleScreenParametersChange();
    // True when a seat's display key changed; a key seen on a new display is taken on the second pass.
    bool reattributeDisplays(const AppTrackerCGWindowSnapshot& cgSnapshot) {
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
        return displays_.noteMoveFailed(pid, window, targetDisplayUUID, originDisplayUUID, lastOnScreenCGIDs_);
    }
    // A windowless application's chip dropped on another display shows there.
    void noteNoWindowHome(std::string_view bundleIdentifier, const std::string& displayUUID) {
        displays_.noteNoWindowHome(bundleIdentifier, displayUUID);
    }


    // ---- Seat reconciliation
    // True when the seat list changed; false for a process not tracked.
    bool reconcileWindows(platform::Pid pid, const AppTrackerCGWindowSnapshot& cgSnapshot, platform::Date now,
                          InventoryReconcileSource source,
                          std::optional<PreloadedRead> preloaded = std::nullopt);

    // ---- Event-driven refresh
    void requestEventRefresh(platform::Pid pid, InventoryReconcileSource source);
    void handleWindowCreated(platform::Pid pid);
    void handleWindowDestroyed(platform::Pid pid, platform::WindowNumber windowNumber);
    void handleWindowMinimized(platform::Pid pid, platform::WindowNumber windowNumber);
    void handleWindowDeminiaturized(platform::Pid pid, platform::WindowNumber windowNumber);
    void handleFocusedWindowChanged(platform::Pid pid);
    void handleTitleChanged(platform::Pid pid, platform::WindowNumber windowNumber);
    void handleSubscriptionDestroyNotified(platform::Pid pid, platform::WindowNumber windowNumber,
                                           std::optional<std::uint64_t> instanceID);
    void flushSubscriptionRetries();
    bool hasPendingEventRead(platform::Pid pid) const {
        const auto* app = apps_.find(pid);
        return app && app->reads.isReading();
    }

    // ---- Candidate scan
    void scanCandidates(const std::optional<AppTrackerCGWindowSnapshot>& cgSnapshot) {
        candidateScan_.scan(cgSnapshot, switches_.scanGateEnabled);
    }
    bool isScanningCandidates() const { return candidateScan_.isScanning(); }
    const std::map<platform::Pid, ScanProbeGateDecision::Memo>& scanMemos() const {
        return candidateScan_.memos();
    }

    // ---- Eviction of applications that left the regular policy without seats
    void startEvictionWatch(platform::Pid pid);
    EvictionCheck checkEviction(platform::Pid pid,
                                const std::optional<ScanAdmissionDecision::ProcessIdentity>& remembered);
    void evict(platform::Pid pid);
    void sweepSeatlessApps();
    bool hasEvictionWatch(platform::Pid pid) const {
        const auto* app = apps_.find(pid);
        return app && app->evictionWatch && app->evictionWatch->isActive();
    }

    // ---- Periodic reconciliation and frontmost poll
    void periodicReconcile();
    void pollFrontmost();
    bool shouldSkipPeriodicRead(platform::Pid pid, const AppEntry& app,
                                const AppTrackerCGWindowSnapshot& cgSnapshot) const;
    bool hasActiveObserver(platform::Pid pid) const;
    std::optional<ReconcileGateState> gateState(platform::Pid pid) const {
        const auto* app = apps_.find(pid);
        return app ? app->gate : std::nullopt;
    }


    // ---- Shared per-application routines
    void forgetDiagnostics(platform::Pid pid);
    void advanceMutationGeneration(platform::Pid pid);
    void logSeatsReleasedOnExit(const AppEntry& app);

Q_SIGNALS:
    void snapshotChanged(const wrenfold::VuzeSnapshot& snapshot);

private:
    // Runs `work` later on the main thread unless the tracker is gone by then.
    template <class F> void postWeak(F work) { services_.scheduler.post(lifetime_.token(), std::move(work)); }
    template <class F> platform::TimerHandle afterWeak(platform::TimeInterval delay, F work) {
        return services_.scheduler.after(delay, lifetime_.token().guard(std::move(work)));
    }

    void publish(VuzeSnapshot snapshot);
    AppEntry makeAppEntry(const platform::RunningApplication& application) const;
    void startObserver(platform::Pid pid);
    bool isLoggingInventory() const;
    platform::Date now() const;
    std::optional<platform::ProcessStartTime> processStartTime(platform::Pid pid) const;
    ScanAdmissionDecision::ProcessIdentity identity(platform::Pid pid,
                                                    const std::optional<std::string>& bundleID) const;
    // Forgets the process and everything kept for it.
    void dropApplication(platform::Pid pid);


    // Reconcile helpers
    void subscribeSeatWindow(platform::Pid pid, const platform::AXElement& element,
                             platform::WindowNumber windowNumber,
                             const std::optional<InventoryReconcileContext>& context);
    void logSubscriptionAttempt(const WindowSubscriptionAttemptReport& report,
                                const std::optional<InventoryReconcileContext>& context,
                                std::optional<std::uint64_t> flushID);

    // Event reads
    // What a window notification touches before its read: nothing of the seats (focus, title), the absence
    // marks (a window appeared), or the seats themselves (destroyed, minimized, restored).
    enum class CallbackScope { readOnly, clearsAbsenceMarks, changesSeats };
    void beginEventCallback(platform::Pid pid, CallbackScope scope);
    void completeEventRead(platform::Pid pid, const PendingEventRead& pending, const AXWindowReadResult& read,
                           const CGSnapshotAcquisition& acquisition,
                           const std::vector<AbsentSeatProbeEvidence>& evidence);
    EventReadOutcome applyEventRead(platform::Pid pid, const PendingEventRead& pending,
                                    const AXWindowReadResult& read,
                                    const AppTrackerCGWindowSnapshot& cgSnapshot,
                                    const std::vector<AbsentSeatProbeEvidence>& evidence);
    void flushTrailingEventSource(platform::Pid pid);
    void dispatchPeriodicReads(const AppTrackerCGWindowSnapshot& cgSnapshot,
                               std::optional<platform::TimeInterval> timeout);
    void refreshFrontmost(platform::Pid pid);
    void markGateDirty(platform::Pid pid);
    WindowListCaptureCache::ApplicationState captureState(platform::Pid pid) const;

    Services services_;
    // Scheduled work holds this weakly and does nothing once the tracker is gone.
    platform::Lifetime lifetime_;
    platform::Logger logger_;
    AppTrackerSwitches switches_;
    std::optional<platform::TimeInterval> periodicReconcileTimeout_;
    TrackedApps apps_;
    AXWindowReader reader_;
    AbsentSeatProber absentSeatProber_;
    ReconcileDiagnostics diagnostics_;
    SeatDisplays displays_;
    platform::WorkspaceObservation screenParametersObserver_;
    AppTrackerWindowEligibility windowEligibility_;
    WindowListCaptureCache captureCache_;
    std::shared_ptr<platform::DispatchQueue> readQueue_;
    CandidateScan candidateScan_;
    AbsentSeatWatch absentSeats_;
    SeatReconciler reconciler_;
    AppAdmission admission_;

    VuzeSnapshot snapshot_;
    std::vector<platform::WorkspaceObservation> workspaceObservers_;
    std::vector<WindowSubscriptionRetryCandidate> retryCandidates_;
    bool retryFlushScheduled_ = false;
    std::uint64_t nextRetryFlushID_ = 0;
    WindowNumberSet lastOnScreenCGIDs_;
    std::uint64_t nextEventReadToken_ = 0;
    std::optional<platform::Pid> cachedFrontmostPID_;
    platform::TimerHandle reconcileTimer_;
    platform::TimerHandle frontmostPollTimer_;

};

} // namespace wrenfold
