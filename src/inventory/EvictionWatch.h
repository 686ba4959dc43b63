#pragma once

#include "inventory/ScanAdmissionDecision.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace wrenfold {

// Follows an application that left the regular policy without seats: after each of the delays it runs one
// check, which evicts the application when it can go. A check that answers "again" (the application still
// runs regular, or is not reported yet) is followed by the next delay's; any other answer, or the last delay,
// ends the watch. Owned by the application's record, so forgetting the application cancels it.
class EvictionWatch {
public:
    using Identity = std::optional<ScanAdmissionDecision::ProcessIdentity>;
    // One check against the process the watch began with; true to check again.
    using Check = std::function<bool(const Identity& remembered)>;

    // The sleeps before each check.
    static constexpr std::array<platform::TimeInterval, 5> kDelays{0.2, 0.5, 1.0, 2.0, 5.0};

    EvictionWatch(platform::Scheduler& scheduler, Identity identity, Check check);
    EvictionWatch(const EvictionWatch&) = delete;
    EvictionWatch& operator=(const EvictionWatch&) = delete;

    bool isActive() const { return timer_.isActive(); }

private:
    void scheduleNext();

    platform::Scheduler& scheduler_;
    Identity identity_;
    Check check_;
    std::size_t checks_ = 0;
    platform::TimerHandle timer_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
