#pragma once

#include "diagnostics/InventoryLogRecords.h"
#include "platform/Time.h"

#include <cstdint>
#include <map>

namespace wrenfold {

// The tracker's counters behind each logged reconcile's context: one round number for the process, an
// ordinal per application and the gap since that application's previous logged reconcile. Main thread only;
// used only while the inventory log is on.
class InventoryReconcileRounds {
public:
    InventoryReconcileContext next(std::int32_t pid, InventoryReconcileSource source, bool usedPreloadedAX,
                                   const InventoryAXReadOutcome& outcome, platform::Date now);
    // Drops one application's ordinal and last date; the round number keeps counting.
    void forget(std::int32_t pid) { applications_.erase(pid); }
    void forgetApplications() { applications_.clear(); }

private:
    struct Application {
        std::uint64_t ordinal = 0;
        platform::Date last;
    };
    std::uint64_t round_ = 0;
    std::map<std::int32_t, Application> applications_;
};

} // namespace wrenfold
