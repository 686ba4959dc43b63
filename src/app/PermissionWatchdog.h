#pragma once

#include "accessibility/PermissionService.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace wrenfold {

namespace platform {
class DispatchQueue;
class DispatchQueues;
} // namespace platform

// Drops probe results that belong to an earlier run of the watchdog, and keeps one probe in flight at most.
struct PermissionWatchdogGate {
    std::uint64_t generation = 0;
    bool isProbeInFlight = false;
};

// Checks the Accessibility trust every 5 s while the taskbar runs with the permission. The check may block,
// so it runs on the permission probe queue unless the service answers without waiting; its answer is applied
// on a later turn of the main thread, where a result from before the latest start or stop is dropped.
class PermissionWatchdog {
public:
    static constexpr platform::TimeInterval interval = 5.0;

    // `onTrustProbe` receives each applied reading on the main thread.
    PermissionWatchdog(platform::Scheduler& scheduler, platform::DispatchQueues& queues,
                       PermissionService service, std::function<void(bool trusted)> onTrustProbe);
    ~PermissionWatchdog();
    PermissionWatchdog(const PermissionWatchdog&) = delete;
    PermissionWatchdog& operator=(const PermissionWatchdog&) = delete;

    void start();
    void stop();
    bool isRunning() const { return timer_.isActive(); }
    const PermissionWatchdogGate& gate() const { return gate_; }

    // One tick: sends a probe unless one is already in flight.
    void probeTrust();
    void applyTrustProbe(bool trusted, std::uint64_t generation);

private:
    platform::Scheduler& scheduler_;
    std::shared_ptr<platform::DispatchQueue> probeQueue_;
    PermissionService permissionService_;
    std::function<void(bool)> onTrustProbe_;
    PermissionWatchdogGate gate_;
    platform::TimerHandle timer_;
    // Results and ticks posted to the main thread check this, so none reaches a destroyed watchdog.
    std::shared_ptr<PermissionWatchdog*> self_;
};

} // namespace wrenfold
