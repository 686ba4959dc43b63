#pragma once

#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "inventory/PeriodicPassSkips.h"
#include "inventory/TrackedApps.h"
#include "inventory/WindowListCaptureCache.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace wrenfold {

namespace platform {
class Accessibility;
class Clock;
class DispatchQueue;
class Processes;
class Workspace;
} // namespace platform

class AbsentSeatWatch;
class EventReads;
class SeatReconciler;

// The tracker's clockwork: every few seconds a pass forgets processes that are gone, re-keys displays from
// the window list, reads the applications whose windows may have changed (the skip gate passes over the
// others for a while) and scans for candidates; twice a second the frontmost application is read again.
// With background reads the pass's window list is captured on the capture queue and the rest of the pass runs
// when it comes back, so a large desktop's capture never holds up the main loop. Main thread only.
class PeriodicPass {
public:
    struct Services {
        platform::Accessibility& accessibility;
        platform::Workspace& workspace;
        platform::Processes& processes;
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::SystemLog& systemLog;
        WindowListCaptureCache& captureCache;
        SeatReconciler& reconciler;
        AbsentSeatWatch& absentSeats;
        EventReads& reads;
        // Where the pass's window list is captured when reads run in the background.
        std::shared_ptr<platform::DispatchQueue> captureQueue;
    };
    // The switches the pass follows, as read at the tracker's construction.
    struct Settings {
        bool asynchronousReads = true;
        bool skipEnabled = true;
        bool frontmostCacheEnabled = true;
        // The pass reads on the main thread without one.
        std::optional<platform::TimeInterval> readTimeout;
    };
    // What the pass asks of the tracker.
    struct Owner {
        // The process is gone: its seats are logged as released and it is forgotten.
        std::function<void(platform::Pid)> dropGone;
        std::function<bool(const SharedCGWindowSnapshot&)> reattributeDisplays;
        std::function<bool(platform::Pid, const AppTrackerCGWindowSnapshot&, platform::Date,
                           InventoryReconcileSource)>
            reconcile;
        std::function<void(std::optional<SharedWindowNumberSet> onScreen)> publish;
        std::function<void(const SharedCGWindowSnapshot&)> scanCandidates;
        std::function<std::optional<platform::Pid>()> frontmostPID;
        std::function<void(platform::Pid)> noteFrontmost;
        // Whether these on-screen window numbers differ from the ones the snapshot was last built with.
        std::function<bool(const SharedWindowNumberSet&)> onScreenChanged;
    };

    static constexpr platform::TimeInterval kReconcileInterval = 5.0;
    static constexpr platform::TimeInterval kFrontmostPollInterval = 0.5;
    // The pass leaves an unchanged application unread for at most this much uptime.
    static constexpr platform::TimeInterval kMaxSkipInterval = 30.0;

    PeriodicPass(Services services, Settings settings, TrackedApps& apps, Owner owner);
    PeriodicPass(const PeriodicPass&) = delete;
    PeriodicPass& operator=(const PeriodicPass&) = delete;

    void start();
    // Also drops the capture of a pass still under way.
    void stop();
    void run();
    // A pass's capture is under way or not yet applied; its reads, publication and scan are still to come.
    bool isCapturing() const { return capturing_; }
    void pollFrontmost();
    bool shouldSkipRead(const TrackedApp& app, const AppTrackerCGWindowSnapshot& cgSnapshot) const;

private:
    // True when a process was gone.
    bool dropGoneProcesses();
    bool readsInBackground() const { return settings_.readTimeout && settings_.asynchronousReads; }
    // Captures on the capture queue, or on this turn when the window server would hand back its last list,
    // and finishes the pass on a later turn.
    void captureThenFinish(bool dropped);
    // The pass after its capture: displays re-keyed, reads, publication and the candidate scan.
    void finish(const SharedCGWindowSnapshot& cgSnapshot, platform::Date at, bool changed);
    void readAll(const SharedCGWindowSnapshot& cgSnapshot, platform::Date at, bool changed);
    void refreshFrontmost(platform::Pid pid);

    Services services_;
    Settings settings_;
    TrackedApps& apps_;
    Owner owner_;
    PeriodicPassSkips skips_;
    platform::Logger logger_;
    platform::TimerHandle reconcileTimer_;
    platform::TimerHandle frontmostPollTimer_;
    bool capturing_ = false;
    // Processes dropped by a pass whose capture was still under way: the running pass publishes them.
    bool changedWhileCapturing_ = false;
    // stop() moves it on, so a capture that comes back afterwards is dropped.
    std::uint64_t captureGeneration_ = 0;
    // Ticks post their work, which runs only while the pass lives.
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
