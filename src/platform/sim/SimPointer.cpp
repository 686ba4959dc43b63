#include "platform/sim/SimPointer.h"

namespace wrenfold::platform {

WorkspaceObservation SimPointer::addMonitor(PointerMonitorScope scope,
                                            std::function<void(const PointerEvent&)> handler) {
    const int id = nextMonitorID_++;
    monitors_->emplace(id, Monitor{scope, std::move(handler)});
    return WorkspaceObservation([weak = std::weak_ptr(monitors_), id] {
        if (const auto monitors = weak.lock())
            monitors->erase(id);
    });
}

void SimPointer::send(PointerEvent event, PointerMonitorScope scope) {
    location_ = event.location;
    // A handler may remove monitors (its own among them): deliver to those registered at the start and still
    // registered when their turn comes.
    std::vector<int> ids;
    for (const auto& [id, monitor] : *monitors_)
        if (monitor.scope == scope)
            ids.push_back(id);
    for (const int id : ids) {
        const auto found = monitors_->find(id);
        if (found == monitors_->end())
            continue;
        const auto handler = found->second.handler;
        handler(event);
    }
}

std::size_t SimPointer::monitorCount(PointerMonitorScope scope) const {
    std::size_t count = 0;
    for (const auto& [id, monitor] : *monitors_)
        if (monitor.scope == scope)
            ++count;
    return count;
}

} // namespace wrenfold::platform
