#include "diagnostics/InventoryReconcileRounds.h"

namespace wrenfold {

InventoryReconcileContext InventoryReconcileRounds::next(std::int32_t pid, InventoryReconcileSource source,
                                                         bool usedPreloadedAX,
                                                         const InventoryAXReadOutcome& outcome,
                                                         platform::Date now) {
    InventoryReconcileContext context;
    context.roundID = ++round_;
    auto [it, first] = applications_.try_emplace(pid);
    context.appReconcileOrdinal = ++it->second.ordinal;
    if (!first) {
        context.gapMs = nonNegativeMilliseconds(now.timeIntervalSince(it->second.last));
    }
    it->second.last = now;
    context.source = source;
    context.usedPreloadedAX = usedPreloadedAX;
    context.axReadOutcome = outcome;
    return context;
}

} // namespace wrenfold
