#include "inventory/TrackedApps.h"

#include <algorithm>

namespace wrenfold {

TrackedApp* TrackedApps::find(platform::Pid pid) {
    const auto it = apps_.find(pid);
    if (it == apps_.end())
        return nullptr;
    if (touched_)
        touched_->insert(pid);
    return &it->second;
}

const TrackedApp* TrackedApps::find(platform::Pid pid) const {
    const auto it = apps_.find(pid);
    return it == apps_.end() ? nullptr : &it->second;
}

std::map<platform::Pid, TrackedApp>& TrackedApps::byPID() {
    touched_.reset();
    return apps_;
}

TrackedApp& TrackedApps::add(TrackedApp app) {
    touched_.reset();
    const auto pid = app.entry.pid;
    order_.push_back(pid);
    return apps_.emplace(pid, std::move(app)).first->second;
}

void TrackedApps::erase(platform::Pid pid) {
    touched_.reset();
    apps_.erase(pid);
    std::erase(order_, pid);
}

void TrackedApps::clear() {
    touched_.reset();
    apps_.clear();
    order_.clear();
}

} // namespace wrenfold
