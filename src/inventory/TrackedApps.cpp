#include "inventory/TrackedApps.h"

#include <algorithm>
#include <utility>

namespace wrenfold {

// Until the first `forgetTouches` every process counts as touched.
TrackedApps::TrackedApps() : now_(1), everyTouchedAt_(1) {}

void TrackedApps::touch(platform::Pid pid) {
    // The polls at rest hand out the same record again and again: the touch it had names it in every answer
    // a new one would, and is known without a walk of the stamps.
    if (lastTouch_ == std::pair(pid, now_) && lookedAt_ < now_)
        return;
    auto& stamps = stamps_[pid];
    auto node = byTouch_.extract(stamps.touchedAt);
    stamps.touchedAt = ++now_;
    lastTouch_ = {pid, now_};
    if (node.empty()) {
        byTouch_.emplace(now_, pid);
        return;
    }
    node.key() = now_;
    byTouch_.insert(std::move(node));
}

const TrackedApp* TrackedApps::lookUp(platform::Pid pid) const {
    if (lastFound_.second && lastFound_.first == pid)
        return lastFound_.second;
    const auto it = apps_.find(pid);
    if (it == apps_.end())
        return nullptr;
    lastFound_ = {pid, &it->second};
    return lastFound_.second;
}

TrackedApp* TrackedApps::find(platform::Pid pid) {
    // The record is this table's own, and the table is not const here.
    auto* app = const_cast<TrackedApp*>(lookUp(pid));
    if (app)
        touch(pid);
    return app;
}

const TrackedApp* TrackedApps::find(platform::Pid pid) const {
    return lookUp(pid);
}

std::map<platform::Pid, TrackedApp>& TrackedApps::byPID() {
    everyTouchedAt_ = ++now_;
    lastFound_ = {0, nullptr};
    return apps_;
}

std::optional<std::set<platform::Pid>> TrackedApps::touchedSince(Mark since) const {
    if (everyTouchedAt_ > since)
        return std::nullopt;
    std::set<platform::Pid> pids;
    for (auto it = byTouch_.upper_bound(since); it != byTouch_.end(); ++it)
        pids.insert(it->second);
    return pids;
}

std::vector<platform::Pid> TrackedApps::inOrder(const std::set<platform::Pid>& pids) const {
    std::vector<std::pair<std::uint64_t, platform::Pid>> ranked;
    for (const auto pid : pids) {
        if (const auto stamps = stamps_.find(pid); stamps != stamps_.end())
            ranked.emplace_back(stamps->second.ordinal, pid);
    }
    std::ranges::sort(ranked);
    std::vector<platform::Pid> ordered;
    ordered.reserve(ranked.size());
    for (const auto& [ordinal, pid] : ranked)
        ordered.push_back(pid);
    return ordered;
}

std::optional<std::set<platform::Pid>> TrackedApps::touched() const {
    if (orderChangedAt_ > forgotAt_)
        return std::nullopt;
    return touchedSince(forgotAt_);
}

TrackedApp& TrackedApps::add(TrackedApp app) {
    const auto pid = app.entry.pid;
    order_.push_back(pid);
    stamps_[pid].ordinal = nextOrdinal_++;
    touch(pid);
    orderChangedAt_ = now_;
    return apps_.emplace(pid, std::move(app)).first->second;
}

void TrackedApps::erase(platform::Pid pid) {
    orderChangedAt_ = ++now_;
    if (const auto stamps = stamps_.find(pid); stamps != stamps_.end()) {
        byTouch_.erase(stamps->second.touchedAt);
        stamps_.erase(stamps);
    }
    if (lastFound_.first == pid)
        lastFound_ = {0, nullptr};
    apps_.erase(pid);
    std::erase(order_, pid);
}

void TrackedApps::clear() {
    everyTouchedAt_ = orderChangedAt_ = ++now_;
    lastFound_ = {0, nullptr};
    apps_.clear();
    order_.clear();
    stamps_.clear();
    byTouch_.clear();
}

} // namespace wrenfold
