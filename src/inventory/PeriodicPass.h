#pragma once

#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "inventory/TrackedApps.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"

#include <functional>
#include <optional>

namespace wrenfold {

namespace platform {
class Accessibility;
class Clock;
class Processes;
class Workspace;
} // namespace platform

class AbsentSeatWatch;
class EventReads;
class SeatReconciler;
class WindowListCaptureCache;

// The tracker's clockwork: every few seconds a pass forgets processes that are gone, re-keys displays from
// the window list, reads the applications whose windows may have changed (the skip gate passes over the
// others for a while) and scans for candidates; twice a second the frontmost application is read again.
// Main thread only.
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
        std::function<bool(const AppTrackerCGWindowSnapshot&)> reattributeDisplays;
        std::function<bool(platform::Pid, const AppTrackerCGWindowSnapshot&, platform::Date,
                           InventoryReconcileSource)>
            reconcile;
        std::function<void(std::optional<WindowNumberSet> onScreen)> publish;
        std::function<void(const AppTrackerCGWindowSnapshot&)> scanCandidates;
        std::function<std::optional<platform::Pid>()> frontmostPID;
        std::function<void(platform::Pid)> noteFrontmost;
        std::function<const WindowNumberSet&()> lastOnScreen;
    };

    static constexpr platform::TimeInterval kReconcileInterval = 5.0;
    static constexpr platform::TimeInterval kFrontmostPollInterval = 0.5;
    // The pass leaves an unchanged application unread for at most this much uptime.
    static constexpr platform::TimeInterval kMaxSkipInterval = 30.0;

    PeriodicPass(Services services, Settings settings, TrackedApps& apps, Owner owner);
    PeriodicPass(const PeriodicPass&) = delete;
    PeriodicPass& operator=(const PeriodicPass&) = delete;

    void start();
    void stop();
    void run();
    void pollFrontmost();
    bool shouldSkipRead(const TrackedApp& app, const AppTrackerCGWindowSnapshot& cgSnapshot) const;

private:
    // True when a process was gone.
    bool dropGoneProcesses();
    void readAll(const AppTrackerCGWindowSnapshot& cgSnapshot, platform::Date at, bool changed);
    void refreshFrontmost(platform::Pid pid);

    Services services_;
    Settings settings_;
    TrackedApps& apps_;
    Owner owner_;
    platform::Logger logger_;
    platform::TimerHandle reconcileTimer_;
    platform::TimerHandle frontmostPollTimer_;
    // Ticks post their work, which runs only while the pass lives.
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
