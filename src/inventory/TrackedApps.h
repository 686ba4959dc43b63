#pragma once

#include "inventory/TrackedApp.h"
#include "platform/Processes.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace wrenfold {

// The tracked processes, each with its record, in the order they were first tracked (the strip's order).
// Main thread only; the tracker adds and forgets processes, its parts read and change the records.
//
// Every record handed out for change counts as touched until `forgetTouches`, so the tracker's rebuild can
// make only the records of the processes that may have changed.
class TrackedApps {
public:
    // Touches the process.
    TrackedApp* find(platform::Pid pid);
    const TrackedApp* find(platform::Pid pid) const;
    bool contains(platform::Pid pid) const { return apps_.contains(pid); }
    const std::vector<platform::Pid>& order() const { return order_; }
    // Touches every process.
    std::map<platform::Pid, TrackedApp>& byPID();

    // The processes touched since `forgetTouches`, or none when every one counts as touched: after `byPID`,
    // and after processes were added or forgotten (the order changed).
    const std::optional<std::set<platform::Pid>>& touched() const { return touched_; }
    void forgetTouches() { touched_.emplace(); }

    // Appends a process not tracked yet.
    TrackedApp& add(TrackedApp app);
    void erase(platform::Pid pid);
    void clear();

private:
    std::map<platform::Pid, TrackedApp> apps_;
    std::vector<platform::Pid> order_;
    std::optional<std::set<platform::Pid>> touched_;
};

} // namespace wrenfold
