#include "platform/sim/SimAppActivation.h"

#include <vector>

namespace wrenfold::platform {

WorkspaceObservation SimAppActivation::observeDidBecomeActive(std::function<void()> handler) {
    const auto id = handlers_->nextID++;
    handlers_->byID.emplace(id, std::move(handler));
    return WorkspaceObservation([weak = std::weak_ptr<Handlers>(handlers_), id] {
        if (const auto handlers = weak.lock())
            handlers->byID.erase(id);
    });
}

void SimAppActivation::becomeActive() {
    // A handler may add or remove registrations, so it runs from a copy.
    std::vector<std::function<void()>> handlers;
    for (const auto& [id, handler] : handlers_->byID)
        handlers.push_back(handler);
    for (const auto& handler : handlers)
        handler();
}

} // namespace wrenfold::platform
