#include "inventory/TrackedApps.h"

#include <algorithm>

namespace wrenfold {

TrackedApp* TrackedApps::find(platform::Pid pid) {
    const auto it = apps_.find(pid);
    return it == apps_.end() ? nullptr : &it->second;
}

const TrackedApp* TrackedApps::find(platform::Pid pid) const {
    const auto it = apps_.find(pid);
    return it == apps_.end() ? nullptr : &it->second;
}

TrackedApp& TrackedApps::add(TrackedApp app) {
    const auto pid = app.entry.pid;
    order_.push_back(pid);
    return apps_.emplace(pid, std::move(app)).first->second;
}

void TrackedApps::erase(platform::Pid pid) {
    apps_.erase(pid);
    std::erase(order_, pid);
}

void TrackedApps::clear() {
    apps_.clear();
    order_.clear();
}

} // namespace wrenfold
