#pragma once

#include "model/SharedTable.h"
#include "platform/FlatMap.h"
#include "platform/Geometry.h"
#include "platform/Processes.h"
#include "platform/WindowServer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace wrenfold {

using platform::WindowNumberSet;

// The tracker's parsed picture of one window-server window list: which windows exist on the normal layer,
// which are on screen, whose they are, their alpha and bounds (window-server coordinates), and which lie
// below the normal layer. A value; a new one is built for every capture, its tables sorted arrays made from
// the whole list at once.
struct AppTrackerCGWindowSnapshot {
    WindowNumberSet allWindowIDs;
    WindowNumberSet onScreenWindowIDs;
    platform::FlatMap<platform::Pid, WindowNumberSet> windowIDsByPID;
    platform::FlatMap<platform::WindowNumber, double> alphaByWindowID;
    platform::FlatMap<platform::WindowNumber, platform::Rect> boundsByWindowID;
    WindowNumberSet belowNormalLayerWindowIDs;
    // No window list could be had; every other field is then empty.
    bool captureFailed = false;
    // Filled only when parsed with diagnostics: every listed window's layer, and every on-screen window.
    platform::FlatMap<platform::WindowNumber, std::int64_t> layerByWindowID;
    WindowNumberSet diagnosticOnScreenWindowIDs;

    bool operator==(const AppTrackerCGWindowSnapshot&) const = default;

    // The normal-layer windows of one process (empty when it has none).
    const WindowNumberSet& windowIDs(platform::Pid pid) const;
};

// The on-screen numbers, handed on by pointer: the polls at rest compare the last ones by address.
using SharedWindowNumberSet = SharedTable<WindowNumberSet>;

// One capture held by the cache, the tickets made from it and the reads that reuse it. It never changes once
// made, so handing it on copies a pointer, not the whole window list; it compares by what it holds.
class SharedCGWindowSnapshot {
public:
    SharedCGWindowSnapshot(AppTrackerCGWindowSnapshot snapshot)
        : snapshot_(std::make_shared<const AppTrackerCGWindowSnapshot>(std::move(snapshot))) {}
    explicit SharedCGWindowSnapshot(std::shared_ptr<const AppTrackerCGWindowSnapshot> snapshot)
        : snapshot_(std::move(snapshot)) {}

    const AppTrackerCGWindowSnapshot& get() const { return *snapshot_; }
    operator const AppTrackerCGWindowSnapshot&() const { return *snapshot_; }
    const AppTrackerCGWindowSnapshot* operator->() const { return snapshot_.get(); }
    // The capture's on-screen numbers, sharing the capture: the same capture hands back the same set.
    SharedWindowNumberSet onScreenWindowIDs() const {
        return SharedWindowNumberSet(
            std::shared_ptr<const WindowNumberSet>(snapshot_, &snapshot_->onScreenWindowIDs));
    }

    // Both hold the very same capture.
    bool sharesWith(const SharedCGWindowSnapshot& other) const { return snapshot_ == other.snapshot_; }
    // A reference to the capture that does not keep it, for telling later whether a capture is the same one.
    using Reference = std::weak_ptr<const AppTrackerCGWindowSnapshot>;
    Reference reference() const { return snapshot_; }
    bool isReferredToBy(const Reference& reference) const {
        return !reference.owner_before(snapshot_) && !snapshot_.owner_before(reference);
    }

    bool operator==(const SharedCGWindowSnapshot& other) const {
        return sharesWith(other) || *snapshot_ == *other.snapshot_;
    }
    bool operator==(const AppTrackerCGWindowSnapshot& other) const { return *snapshot_ == other; }

private:
    std::shared_ptr<const AppTrackerCGWindowSnapshot> snapshot_;
};

// The tracker's two capture providers; both may run on any thread.
using CGSnapshotProvider = std::function<SharedCGWindowSnapshot()>;
using OnScreenWindowIDsProvider = std::function<SharedWindowNumberSet()>;
// A capture of one process's windows only, for the read of that application; may run on any thread.
using ProcessCGSnapshotProvider = std::function<SharedCGWindowSnapshot(platform::Pid)>;

// One pass over the list in order; a later record of the same number overwrites alpha, bounds and layer.
AppTrackerCGWindowSnapshot parseCGWindowList(const std::vector<platform::WindowListEntry>& windows,
                                             bool includeDiagnostics);

// Every window of every layer, on screen or not; `captureFailed` when the server gives no list.
AppTrackerCGWindowSnapshot captureCGWindowSnapshot(platform::WindowServer& server);
// The same picture limited to the windows `owner` owns: what reconcile reads for that process (its windows,
// their alpha, bounds and on-screen state, those below the normal layer) is as in the whole capture.
AppTrackerCGWindowSnapshot captureCGWindowSnapshot(platform::WindowServer& server, platform::Pid owner);
// The normal-layer windows on screen, desktop elements excluded; empty when the server gives no list.
WindowNumberSet captureOnScreenWindowIDs(platform::WindowServer& server);

// The tracker's whole-list captures over a window server that outlives them: a capture, and a set of
// on-screen numbers, is handed back as it was while the server's window-list generation has not moved since,
// so the polls at rest list no window. Copies share what they keep.
struct WindowListCaptures {
    CGSnapshotProvider snapshot;
    OnScreenWindowIDsProvider onScreen;
    // Whether `snapshot` would hand back its last capture now, without listing a window.
    std::function<bool()> snapshotIsCurrent;
};
WindowListCaptures windowListCaptures(platform::WindowServer& server);
// Captures of one process's windows over a server that outlives them. Each process's last capture is kept
// with the generation it was taken at; where the server names what changed since, the next is that one with
// the changed windows' entries taken in again, not a copy of every window of the process.
ProcessCGSnapshotProvider defaultProcessCGSnapshotProvider(platform::WindowServer& server);
// `kept` with the entries of `changes.changed` as `changes.entries` list them now: those without an entry
// gone.
AppTrackerCGWindowSnapshot patchedCapture(const AppTrackerCGWindowSnapshot& kept,
                                          const platform::ProcessWindowListChanges& changes);

} // namespace wrenfold
