#pragma once

#include "inventory/TrackedApp.h"
#include "platform/Processes.h"

#include <map>
#include <vector>

namespace wrenfold {

// The tracked processes, each with its record, in the order they were first tracked (the strip's order).
// Main thread only; the tracker adds and forgets processes, its parts read and change the records.
class TrackedApps {
public:
    TrackedApp* find(platform::Pid pid);
    const TrackedApp* find(platform::Pid pid) const;
    bool contains(platform::Pid pid) const { return apps_.contains(pid); }
    const std::vector<platform::Pid>& order() const { return order_; }
    std::map<platform::Pid, TrackedApp>& byPID() { return apps_; }

    // Appends a process not tracked yet.
    TrackedApp& add(TrackedApp app);
    void erase(platform::Pid pid);
    void clear();

private:
    std::map<platform::Pid, TrackedApp> apps_;
    std::vector<platform::Pid> order_;
};

} // namespace wrenfold
