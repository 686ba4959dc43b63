#pragma once

#include "inventory/SnapshotPublication.h"
#include "inventory/TrackedApps.h"
#include "model/WindowStatus.h"
#include "platform/Geometry.h"
#include "platform/InternedText.h"
#include "platform/Processes.h"
#include "platform/SharedText.h"
#include "platform/WindowServer.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace wrenfold {

// Brings the publication's newest records up to date with the tracked processes' seats: a record for each
// seat, application by application in the strip's order, and a fallback record for an application without
// seats where the fallback decision gives it one.
//
// A change usually touches one or two processes, and one or two of their seats. When each process touched
// since the last rebuild (with the frontmost process before and now, when it moved) had seats at the last
// rebuild and still has some, only its part of the records is looked at: a record is made again where what it
// is made from changed, a seat that came or went adds or drops its record and its place in the order, and
// every other record, the rest of the order and the fallbacks are what the last rebuild made. Anything else
// (a process's last seat closed or its first opened, processes added or forgotten, a window listed twice)
// rebuilds whole. Main thread only.
class InventoryRecords {
public:
    // True when the newest state changed. The processes' touches are forgotten.
    bool rebuild(TrackedApps& apps, std::optional<platform::Pid> frontmost, SnapshotPublication& publication);

private:
    // What a seat's record was made from, besides its application's part: a seat whose inputs are the same
    // again has the same record.
    struct SeatInputs {
        platform::SharedText token;
        std::string title;
        std::optional<platform::Rect> bounds;
        WindowStatus status = WindowStatus::inactive;
        bool isOnDesktop = false;
        std::optional<platform::InternedText> displayUUID;
    };
    // One process's part of the records as the last rebuild left it.
    struct Part {
        // The application's part of each record.
        std::string appID;
        std::optional<std::string> bundleIdentifier;
        // The seat records' window numbers in order; empty for a process without seats.
        std::vector<platform::WindowNumber> order;
        bool hasFallback = false;
        // The inputs of each seat in `order`.
        std::unordered_map<platform::WindowNumber, SeatInputs> seats;

        std::size_t recordCount() const { return hasFallback ? 1 : order.size(); }
    };
    struct Plan;

    bool rebuildAll(TrackedApps& apps, std::optional<platform::Pid> frontmost,
                    SnapshotPublication& publication);
    // Nothing, changing nothing, when the records of `pids` cannot be made in their places.
    std::optional<bool> rewrite(TrackedApps& apps, const std::set<platform::Pid>& pids,
                                std::optional<platform::Pid> frontmost, SnapshotPublication& publication);
    // Moves the planned parts of the order, in the strip's order of the processes.
    void splice(const TrackedApps& apps, const std::vector<Plan>& plans,
                SnapshotPublication::Rewrite& update);
    // What rewriting the process's part takes; nothing when it cannot be rewritten alone.
    std::optional<Plan> plan(const AppEntry& app, std::optional<platform::Pid> frontmost) const;

    std::unordered_map<platform::Pid, Part> parts_;
    // The process whose seat has each record.
    std::unordered_map<platform::WindowNumber, platform::Pid> ownerByNumber_;
    // A window number had two seat records at the last whole rebuild: only a whole rebuild makes them alike.
    bool listedTwice_ = false;
    std::optional<platform::Pid> frontmost_;
};

} // namespace wrenfold
