#pragma once

#include "platform/Scheduler.h"
#include "platform/Time.h"

namespace wrenfold {

namespace platform {
class ProgramCopies;
class SystemLog;
} // namespace platform

// The other running copies of this program on the desktop: asked to quit at launch, and forced to when they
// are still running 3 s later. Only the copies the platform proved to be this program are ever asked; a
// window's word never names one. Main thread only.
class OtherInstances final {
public:
    struct Services {
        platform::Scheduler& scheduler;
        platform::SystemLog& log;
        // Without them no other copy is looked for.
        platform::ProgramCopies* copies = nullptr;
    };

    static constexpr platform::TimeInterval kForceTerminateDelay = 3.0;

    explicit OtherInstances(Services services) : services_(services) {}

    // Takes the desktop over, asks the older copies to quit, and forces those still running
    // kForceTerminateDelay later. True when a copy was asked.
    bool terminate();

private:
    Services services_;
    // Forces the copies that ignored the request to quit.
    platform::TimerHandle forceTerminateTimer_;
};

} // namespace wrenfold
