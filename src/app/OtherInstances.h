#pragma once

#include "platform/Scheduler.h"
#include "platform/Time.h"

#include <optional>
#include <string>

namespace wrenfold {

namespace platform {
class Processes;
class SystemLog;
class Workspace;
} // namespace platform

// The other running copies of this application: asked to quit at launch, and forced to when they are still
// running 3 s later. Main thread only.
class OtherInstances final {
public:
    struct Services {
        platform::Scheduler& scheduler;
        platform::SystemLog& log;
        platform::Workspace& workspace;
        platform::Processes& processes;
        // This application's identifier; without one no other copy is recognised.
        std::optional<std::string> bundleIdentifier;
    };

    static constexpr platform::TimeInterval kForceTerminateDelay = 3.0;

    explicit OtherInstances(Services services) : services_(std::move(services)) {}

    // Asks the other copies to quit, and forces those still running kForceTerminateDelay later.
    void terminate();

private:
    Services services_;
    // Forces the copies that ignored the request to quit.
    platform::TimerHandle forceTerminateTimer_;
};

} // namespace wrenfold
