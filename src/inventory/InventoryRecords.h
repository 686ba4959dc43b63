#pragma once

#include "inventory/SnapshotPublication.h"
#include "inventory/TrackedApps.h"
#include "platform/Processes.h"
#include "platform/WindowServer.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace wrenfold {

// Brings the publication's newest records up to date with the tracked processes' seats: a record for each
// seat, application by application in the strip's order, and a fallback record for an application without
// seats where the fallback decision gives it one.
//
// A change usually touches one or two processes. When each process touched since the last rebuild (with the
// frontmost process before and now, when it moved) still has seats, the same ones in the same order, only
// their records are made and compared: every other record, the order and the fallbacks are what the last
// rebuild made. Anything else (a seat opened or closed, a process without seats, processes added or
// forgotten) rebuilds whole. Main thread only.
class InventoryRecords {
public:
    // True when the newest state changed. The processes' touches are forgotten.
    bool rebuild(TrackedApps& apps, std::optional<platform::Pid> frontmost, SnapshotPublication& publication);

private:
    bool rebuildAll(TrackedApps& apps, std::optional<platform::Pid> frontmost,
                    SnapshotPublication& publication);
    // Nothing, changing nothing, when the records of `pids` cannot be made in their places.
    std::optional<bool> rewrite(TrackedApps& apps, const std::set<platform::Pid>& pids,
                                std::optional<platform::Pid> frontmost, SnapshotPublication& publication);
    // Whether `pids` had seats at the last rebuild and have the same ones now.
    bool keepSeats(const TrackedApps& apps, const std::set<platform::Pid>& pids) const;

    // The window numbers of each tracked process's seat records as of the last rebuild, in order (empty for a
    // process without seats).
    std::map<platform::Pid, std::vector<platform::WindowNumber>> seatsByPID_;
    std::optional<platform::Pid> frontmost_;
};

} // namespace wrenfold
