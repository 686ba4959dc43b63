#include "platform/sim/SimPointer.h"

namespace wrenfold::platform {

WorkspaceObservation SimPointer::addMonitor(PointerMonitorScope scope,
                                            std::function<void(const PointerEvent&)> handler) {
    const int id = nextMonitorID_++;
    monitors_->emplace(id, PointerMonitor{scope, std::move(handler)});
    return WorkspaceObservation([weak = std::weak_ptr(monitors_), id] {
        if (const auto monitors = weak.lock())
            monitors->erase(id);
    });
}

void SimPointer::send(PointerEvent event, PointerMonitorScope scope) {
    location_ = event.location;
    deliverToMonitors(*monitors_, scope, event);
}

std::size_t SimPointer::monitorCount(PointerMonitorScope scope) const {
    std::size_t count = 0;
    for (const auto& [id, monitor] : *monitors_)
        if (monitor.scope == scope)
            ++count;
    return count;
}

} // namespace wrenfold::platform
