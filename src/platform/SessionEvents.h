#pragma once

#include "platform/Workspace.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace wrenfold::platform {

// What the session's manager says of the machine and of this session.
enum class SessionEvent {
    // The machine woke from sleep.
    didWake,
    // This session became the active one (the user switched back to it, or unlocked the seat).
    sessionDidBecomeActive,
    sessionDidResignActive,
};

// The session manager's announcements; handlers run on the main thread.
class SessionEvents {
public:
    virtual ~SessionEvents() = default;
    [[nodiscard]] virtual WorkspaceObservation observe(std::function<void(SessionEvent)> handler) = 0;
};

// The observers of a session-event source; a registration ended after the source is gone does nothing.
class SessionEventObservers {
public:
    WorkspaceObservation add(std::function<void(SessionEvent)> handler) {
        const auto id = nextId_++;
        handlers_->emplace(id, std::move(handler));
        return WorkspaceObservation([handlers = std::weak_ptr(handlers_), id] {
            if (const auto alive = handlers.lock())
                alive->erase(id);
        });
    }
    // A handler may end registrations while it runs.
    void post(SessionEvent event) const {
        std::vector<std::function<void(SessionEvent)>> current;
        for (const auto& [id, handler] : *handlers_)
            current.push_back(handler);
        for (const auto& handler : current)
            handler(event);
    }
    std::size_t size() const { return handlers_->size(); }

private:
    std::shared_ptr<std::map<std::uint64_t, std::function<void(SessionEvent)>>> handlers_ =
        std::make_shared<std::map<std::uint64_t, std::function<void(SessionEvent)>>>();
    std::uint64_t nextId_ = 0;
};

} // namespace wrenfold::platform
