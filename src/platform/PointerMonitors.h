#pragma once

#include "platform/Pointer.h"

#include <functional>
#include <map>
#include <vector>

namespace wrenfold::platform {

// The pointer monitors a Pointer implementation keeps, by registration id.
struct PointerMonitor {
    PointerMonitorScope scope;
    std::function<void(const PointerEvent&)> handler;
};
using PointerMonitors = std::map<int, PointerMonitor>;

// A handler may remove monitors (its own among them): the event goes to those registered at the start and
// still registered when their turn comes.
inline void deliverToMonitors(const PointerMonitors& monitors, PointerMonitorScope scope,
                              const PointerEvent& event) {
    std::vector<int> ids;
    for (const auto& [id, monitor] : monitors)
        if (monitor.scope == scope)
            ids.push_back(id);
    for (const int id : ids) {
        const auto found = monitors.find(id);
        if (found == monitors.end())
            continue;
        const auto handler = found->second.handler;
        handler(event);
    }
}

} // namespace wrenfold::platform
