#pragma once

#include "accessibility/WindowSubscriptionLedger.h"
#include "diagnostics/InventoryLogRecords.h"
#include "inventory/TrackedApps.h"
#include "platform/Lifetime.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

class WindowInventoryAnomalyLog;
struct WindowSubscriptionAttemptReport;

// Subscribes the seated windows' notifications through each application's observer, retries the attempts
// that asked for it (one per main-loop turn) and logs every attempt. Main thread only.
class SeatSubscriptions {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        WindowInventoryAnomalyLog& inventoryLog;
    };

    SeatSubscriptions(Services services, TrackedApps& apps);
    SeatSubscriptions(const SeatSubscriptions&) = delete;
    SeatSubscriptions& operator=(const SeatSubscriptions&) = delete;

    void subscribe(platform::Pid pid, const platform::AXElement& element, platform::WindowNumber windowNumber,
                   const std::optional<InventoryReconcileContext>& context);
    void flushRetries();
    // A subscribed window's destruction was notified.
    void logDestroyNotified(platform::Pid pid, platform::WindowNumber windowNumber,
                            std::optional<std::uint64_t> instanceID);

private:
    bool isLogging() const;
    void logAttempt(const WindowSubscriptionAttemptReport& report,
                    const std::optional<InventoryReconcileContext>& context,
                    std::optional<std::uint64_t> flushID);

    Services services_;
    TrackedApps& apps_;
    std::vector<WindowSubscriptionRetryCandidate> retryCandidates_;
    bool retryFlushScheduled_ = false;
    std::uint64_t nextRetryFlushID_ = 0;
    // The posted flush runs only while this lives.
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
