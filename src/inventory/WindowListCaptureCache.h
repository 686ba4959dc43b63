#pragma once

#include "accessibility/AXWindowSnapshot.h"
#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "inventory/CGSnapshotReuseDecision.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace wrenfold {

namespace platform {
class Clock;
class Environment;
} // namespace platform

// What an event read takes off the main thread: the reuse decision's input and copies of the cache as it was
// when the read started.
struct CGSnapshotReuseTicket {
    CGSnapshotReuseDecision::Input input;
    std::optional<SharedCGWindowSnapshot> cachedSnapshot;
    std::optional<SharedWindowNumberSet> cachedProbeIDs;
    double uptime = 0;
    std::uint64_t generation = 0;
    bool operator==(const CGSnapshotReuseTicket&) const = default;
};

// The capture a read ended up with.
struct CGSnapshotAcquisition {
    SharedCGWindowSnapshot snapshot;
    // The on-screen window numbers read with it; none when they were not read.
    std::optional<SharedWindowNumberSet> probeIDs;
    // Captured now rather than reused.
    bool fresh = false;
    CGSnapshotReuseTicket ticket;
};

// The tracker's last fresh window-list capture, shared by bursts of event reads. The tracker (main thread)
// advances the event generation on every Accessibility notification, observer creation, application unhide,
// activation, termination and eviction, makes a ticket when an event read starts, runs acquire() in the read
// task with copies of the providers, and adopts the acquisition when the read completes, before it is applied
// and also when it turns out stale. Only ever replaced, never cleared; a capture from an older ticket never
// replaces a newer one.
class WindowListCaptureCache {
public:
    // What the tracker knows of the application being read.
    struct ApplicationState {
        // A seat of the application has its absence clock (minAbsentSince) running.
        bool hasAbsenceClock = false;
        // A seat of the application has never been seen visible.
        bool hasPhantomCandidate = false;
        bool observerActive = false;
    };

    WindowListCaptureCache(bool reuseEnabled, const platform::Clock& clock,
                           CGSnapshotProvider snapshotProvider, OnScreenWindowIDsProvider onScreenProvider,
                           std::function<bool()> snapshotIsCurrent = {});
    // Over the window server's captures (windowListCaptures).
    WindowListCaptureCache(bool reuseEnabled, const platform::Clock& clock, WindowListCaptures captures);

    // Reuse is on unless "VUZE_CG_SNAPSHOT_REUSE" is "0"; the tracker reads it once when it is built.
    static bool reuseEnabled(const platform::Environment& environment);

    void advanceEventGeneration() { ++eventGeneration_; }
    std::uint64_t eventGeneration() const { return eventGeneration_; }

    CGSnapshotReuseTicket makeTicket(const ApplicationState& application) const;
    // Adopts a fresh capture made with on-screen numbers, unless the cache holds one from a newer ticket or
    // reuse is off. Of a reused capture it keeps only the on-screen set, which the reuse found equal to the
    // kept one, so that the same set handed out again compares by address.
    void adopt(const CGSnapshotAcquisition& acquisition);

    const CGSnapshotProvider& snapshotProvider() const { return snapshotProvider_; }
    const OnScreenWindowIDsProvider& onScreenProvider() const { return onScreenProvider_; }
    // Whether the snapshot provider would hand back its last capture now, listing no window: then a capture
    // costs nothing and needs no worker.
    bool snapshotIsCurrent() const { return snapshotIsCurrent_ && snapshotIsCurrent_(); }

    // Runs in the read task on any thread, after the application's Accessibility read: reuses the ticket's
    // capture when the decision allows it, the on-screen numbers are unchanged and none of the read's windows
    // lies below the normal layer in it; otherwise captures fresh, and the capture's own on-screen numbers
    // are the ones kept with it.
    static CGSnapshotAcquisition acquire(const CGSnapshotReuseTicket& ticket,
                                         const AXWindowReadResult& axRead,
                                         const CGSnapshotProvider& snapshotProvider,
                                         const OnScreenWindowIDsProvider& onScreenProvider);
    // acquire() in two steps, for a read that lists the on-screen numbers on one thread and captures on
    // another: the ticket's capture when acquire() would reuse it, nothing when it would capture fresh ...
    static std::optional<CGSnapshotAcquisition> reuse(const CGSnapshotReuseTicket& ticket,
                                                      const AXWindowReadResult& axRead,
                                                      const OnScreenWindowIDsProvider& onScreenProvider);
    // ... and the fresh capture then, with its own on-screen numbers (without them when reuse is off; the
    // ticket's set when the capture is the ticket's own).
    static CGSnapshotAcquisition capture(const CGSnapshotReuseTicket& ticket,
                                         const CGSnapshotProvider& snapshotProvider);
    // A read with absence probes must see the window list as it is now: always fresh, no on-screen numbers.
    static CGSnapshotAcquisition acquireFresh(const CGSnapshotReuseTicket& ticket,
                                              const CGSnapshotProvider& snapshotProvider);

private:
    bool reuseEnabled_;
    const platform::Clock& clock_;
    CGSnapshotProvider snapshotProvider_;
    OnScreenWindowIDsProvider onScreenProvider_;
    std::function<bool()> snapshotIsCurrent_;
    std::uint64_t eventGeneration_ = 0;
    std::optional<SharedCGWindowSnapshot> cachedSnapshot_;
    std::optional<SharedWindowNumberSet> cachedProbeIDs_;
    double cachedAtUptime_ = -std::numeric_limits<double>::infinity();
    std::uint64_t cachedGeneration_ = 0;
};

} // namespace wrenfold
