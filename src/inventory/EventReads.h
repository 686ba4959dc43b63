#pragma once

#include "accessibility/AXWindowReader.h"
#include "accessibility/AppTrackerWindowEligibility.h"
#include "accessibility/KeptWindowRead.h"
#include "inventory/AbsentSeatProber.h"
#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "inventory/PreloadedRead.h"
#include "inventory/ScanAdmissionDecision.h"
#include "inventory/TrackedApps.h"
#include "inventory/WindowListCaptureCache.h"
#include "platform/Lifetime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class DispatchQueue;
class Processes;
class Scheduler;
class WindowServer;
} // namespace platform

class AbsentSeatWatch;

// Reads an application's windows off the main thread when a notification, the frontmost poll or a due probe
// asks, and applies each read that is still current through the seat reconcile; the periodic pass's reads
// come back here too. A read captures only its own application's windows from the window server, except the
// frontmost poll's, which compares the whole on-screen list with the last one and shares the capture cache.
// One read per application at a time; requests meanwhile fold into one trailing read. Main thread only; the
// reads run on the read queue, except where the desktop answers them from memory: those run on the calling
// turn, are kept while the desktop says they would answer the same, and their results are applied on a later
// turn all the same.
class EventReads {
public:
    enum class Outcome { unchanged, changed, staleToken, skipped };

    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::Processes& processes;
        std::shared_ptr<platform::DispatchQueue> readQueue;
        AXWindowReader reader;
        AbsentSeatProber prober;
        const AppTrackerWindowEligibility& eligibility;
        WindowListCaptureCache& captureCache;
        ProcessCGSnapshotProvider processSnapshotProvider;
        // Asked, with the reader's Accessibility, whether a read would wait for anyone.
        const platform::WindowServer& windowServer;
        AbsentSeatWatch& absentSeats;
    };
    // What the reads ask of the tracker.
    struct Owner {
        // True when the seat list changed.
        std::function<bool(platform::Pid, const AppTrackerCGWindowSnapshot&, InventoryReconcileSource,
                           PreloadedRead)>
            reconcile;
        // Reads and reconciles on the main thread, for when reads are not asynchronous.
        std::function<void(platform::Pid, InventoryReconcileSource)> reconcileNow;
        std::function<void(std::optional<SharedWindowNumberSet> onScreen)> publish;
        // Publishes after a read that captured only the process's own windows: their on-screen numbers
        // replace the ones last known for those windows.
        std::function<void(const AppTrackerCGWindowSnapshot& processCapture)> publishProcess;
        // Whether these on-screen window numbers differ from the ones the snapshot was last built with.
        std::function<bool(const SharedWindowNumberSet&)> onScreenChanged;
    };

    static constexpr platform::TimeInterval kReadTimeout = 0.1;

    // With `asynchronous` off, a request reads and reconciles at once on the main thread.
    EventReads(Services services, TrackedApps& apps, Owner owner, bool asynchronous);
    EventReads(const EventReads&) = delete;
    EventReads& operator=(const EventReads&) = delete;

    void request(platform::Pid pid, InventoryReconcileSource source);
    // Reads the applications one after the other in one background task (on this turn when none would keep
    // the reads waiting), with `timeout`; the results are applied in that order against `cgSnapshot` on a
    // later turn.
    void readInOrder(const std::vector<platform::Pid>& pids, const SharedCGWindowSnapshot& cgSnapshot,
                     std::optional<platform::TimeInterval> timeout);

private:
    // True when neither the application nor the window server would keep a read waiting.
    bool answersWithoutWaiting(platform::Pid pid) const;
    // answersWithoutWaiting() for a read without probes. Probes stay on the worker: they address windows the
    // application may no longer list.
    bool readsWithoutWaiting(platform::Pid pid, const PendingEventRead& pending) const;
    PendingEventRead begin(TrackedApp& app, InventoryReconcileSource source,
                           std::vector<AbsentSeatProbeRequest> probes);
    void complete(platform::Pid pid, const PendingEventRead& pending, const SharedWindowRead& read,
                  const CGSnapshotAcquisition& acquisition,
                  const std::vector<AbsentSeatProbeEvidence>& evidence);
    void completeInOrder(const std::vector<std::pair<platform::Pid, PendingEventRead>>& jobs,
                         const std::vector<SharedWindowRead>& reads,
                         const SharedCGWindowSnapshot& cgSnapshot);
    Outcome apply(platform::Pid pid, const PendingEventRead& pending, const SharedWindowRead& read,
                  const SharedCGWindowSnapshot& cgSnapshot,
                  const std::vector<AbsentSeatProbeEvidence>& evidence);
    // Asks for the read folded in while one was out, then arms the probe timer.
    void followUp(platform::Pid pid);
    // The tracked process's identity with its kept start time (read and kept the first time).
    ScanAdmissionDecision::ProcessIdentity keptIdentity(TrackedApp& app) const;
    // Whether the process that holds the pid now is the one the read started for.
    bool isStillTheProcess(const TrackedApp& app, const ScanAdmissionDecision::ProcessIdentity& kept) const;
    WindowListCaptureCache::ApplicationState captureState(const TrackedApp& app) const;

    Services services_;
    TrackedApps& apps_;
    Owner owner_;
    bool asynchronous_;
    std::uint64_t nextToken_ = 0;
    // Reads come back only while this lives.
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
