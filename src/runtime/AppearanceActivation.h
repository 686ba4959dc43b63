#pragma once

#include "model/UserIntent.h"
#include "model/VuzeSnapshot.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace wrenfold {

namespace platform {
class Clock;
} // namespace platform

// Activation when a window appears: a request names the window to activate through a finder run against the
// published snapshot, now or in a later one, until its time-out passes. A new request replaces a waiting one.
// Main thread only.
class AppearanceActivation {
public:
    using Finder = std::function<std::optional<WindowID>(const VuzeSnapshot&)>;

    struct Services {
        const platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::SystemLog& systemLog;
        // The runtime's published snapshot.
        const VuzeSnapshot& published;
    };

    struct Hooks {
        // The "ChipProbe" lines are written.
        bool chipProbeEnabled = false;
        // Activates the window found.
        std::function<void(const WindowID&)> activate;
    };

    AppearanceActivation(Services services, Hooks hooks);

    // Activates the window `finder` picks, now or from a later snapshot, unless `timeout` seconds pass first.
    void request(Finder finder, platform::TimeInterval timeout);
    // Runs the waiting finder against a snapshot just published.
    void resolve();
    // Drops the waiting request, if any.
    void cancel();
    bool isWaiting() const { return static_cast<bool>(finder_); }

private:
    void expire(std::uint64_t generation, platform::TimeInterval timeout);

    Services services_;
    Hooks hooks_;
    platform::Logger chipProbeLogger_;
    Finder finder_;
    std::uint64_t generation_ = 0;
    platform::TimeInterval startedAt_ = 0;
    platform::TimerHandle timeout_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
