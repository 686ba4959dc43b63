#pragma once

#include "platform/SessionEvents.h"

namespace wrenfold::platform {

// Session announcements a test posts; they reach the observers at once.
class SimSessionEvents final : public SessionEvents {
public:
    WorkspaceObservation observe(std::function<void(SessionEvent)> handler) override {
        return observers_.add(std::move(handler));
    }
    void post(SessionEvent event) const { observers_.post(event); }
    std::size_t observerCount() const { return observers_.size(); }

private:
    SessionEventObservers observers_;
};

} // namespace wrenfold::platform
