#pragma once

#include "platform/AppActivation.h"

#include <cstdint>
#include <map>
#include <memory>

namespace wrenfold::platform {

// The application's activation on the simulated desktop: tests bring it to the front with becomeActive().
class SimAppActivation final : public AppActivation {
public:
    WorkspaceObservation observeDidBecomeActive(std::function<void()> handler) override;

    // This application becomes active: every registered handler runs, at once, on the caller's thread.
    void becomeActive();

private:
    struct Handlers {
        std::map<std::uint64_t, std::function<void()>> byID;
        std::uint64_t nextID = 0;
    };
    // Shared with the registrations, so one that outlives the service removes nothing.
    std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();
};

} // namespace wrenfold::platform
