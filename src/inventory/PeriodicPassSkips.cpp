#include "inventory/PeriodicPassSkips.h"

namespace wrenfold {

std::vector<platform::Pid> PeriodicPassSkips::toDecide(const SharedCGWindowSnapshot& cgSnapshot,
                                                       platform::TimeInterval uptime,
                                                       platform::TimeInterval maxSkipInterval) {
    auto touched = cgSnapshot.isReferredToBy(cgSnapshot_) ? apps_.touchedSince(mark_)
                                                          : std::optional<std::set<platform::Pid>>();
    if (!touched) {
        skipped_.clear();
        byLastFullRead_.clear();
        unsettled_ = {apps_.order().begin(), apps_.order().end()};
        return apps_.order();
    }
    auto pids = std::move(*touched);
    pids.merge(unsettled_);
    unsettled_.clear();
    // Read the same way as the gate reads it, so a read falls due on the very pass it did before.
    for (auto it = byLastFullRead_.begin();
         it != byLastFullRead_.end() && uptime - it->first >= maxSkipInterval; ++it)
        pids.insert(it->second);
    for (const auto pid : pids)
        forget(pid);
    auto order = apps_.inOrder(pids);
    unsettled_.insert(order.begin(), order.end());
    return order;
}

void PeriodicPassSkips::noteSkipped(platform::Pid pid, platform::TimeInterval lastFullReadUptime) {
    unsettled_.erase(pid);
    skipped_.insert_or_assign(pid, lastFullReadUptime);
    byLastFullRead_.emplace(lastFullReadUptime, pid);
}

void PeriodicPassSkips::settle(const SharedCGWindowSnapshot& cgSnapshot) {
    cgSnapshot_ = cgSnapshot.reference();
    mark_ = apps_.mark();
}

void PeriodicPassSkips::forget(platform::Pid pid) {
    if (const auto it = skipped_.find(pid); it != skipped_.end()) {
        byLastFullRead_.erase({it->second, pid});
        skipped_.erase(it);
    }
}

} // namespace wrenfold
