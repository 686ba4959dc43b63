#include "inventory/SnapshotPublication.h"

#include <algorithm>
#include <set>
#include <utility>

namespace wrenfold {

SnapshotPublication::Rebuild::Rebuild(SnapshotPublication& publication) : publication_(publication) {
    order_.reserve(publication.newestOrder().size());
}

void SnapshotPublication::Rebuild::add(const WindowRecord& record) {
    order_.push_back(record.id);
    changed_ = publication_.stage(record) || changed_;
}

bool SnapshotPublication::Rebuild::finish() {
    publication_.newestIsRebuilt_ = true;
    if (order_ == publication_.newestOrder())
        return changed_;
    // Records no longer listed go, so the newest windows hold exactly the listed ids.
    auto& pending = publication_.pendingRecords_;
    const auto& published = publication_.published_.windows;
    if (!pending.empty() || !published.empty()) {
        const std::set<WindowID> listed(order_.begin(), order_.end());
        std::erase_if(pending, [&](const auto& entry) {
            return !listed.contains(entry.first) && !published.contains(entry.first);
        });
        for (auto& [id, record] : pending) {
            if (!listed.contains(id))
                record.reset();
        }
        for (const auto& [id, record] : published) {
            if (!listed.contains(id))
                pending.try_emplace(id, std::nullopt);
        }
    }
    publication_.pendingOrder_ = std::move(order_);
    return true;
}

void SnapshotPublication::Rewrite::add(const WindowRecord& record) {
    changed_ = publication_.stage(record) || changed_;
}

void SnapshotPublication::Rewrite::remove(const WindowID& id) {
    changed_ = publication_.unstage(id) || changed_;
}

void SnapshotPublication::Rewrite::splice(std::size_t at, std::size_t count, std::span<const WindowID> ids) {
    auto& order = publication_.pendingOrder_;
    if (!order)
        order = publication_.published_.orderedWindowIDs;
    // Overwritten where the counts overlap, so a window that came in place of one that went moves nothing.
    const auto first = order->begin() + static_cast<std::ptrdiff_t>(at);
    const auto common = std::min(count, ids.size());
    std::ranges::copy(ids.first(common), first);
    if (count > common) {
        order->erase(first + static_cast<std::ptrdiff_t>(common), first + static_cast<std::ptrdiff_t>(count));
    } else {
        order->insert(first + static_cast<std::ptrdiff_t>(common),
                      ids.begin() + static_cast<std::ptrdiff_t>(common), ids.end());
    }
    changed_ = true;
}

std::optional<SnapshotPublication::Rewrite> SnapshotPublication::rewrite() {
    if (!newestIsRebuilt_)
        return std::nullopt;
    return Rewrite(*this);
}

bool SnapshotPublication::stage(const WindowRecord& record) {
    if (const auto it = pendingRecords_.find(record.id); it != pendingRecords_.end()) {
        if (it->second && *it->second == record)
            return false;
        it->second = record;
        return true;
    }
    if (const auto it = published_.windows.find(record.id);
        it != published_.windows.end() && it->second == record)
        return false;
    pendingRecords_.emplace(record.id, record);
    return true;
}

bool SnapshotPublication::unstage(const WindowID& id) {
    const bool published = published_.windows.contains(id);
    if (const auto it = pendingRecords_.find(id); it != pendingRecords_.end()) {
        if (!it->second)
            return false;
        if (published)
            it->second.reset();
        else
            pendingRecords_.erase(it);
        return true;
    }
    if (!published)
        return false;
    pendingRecords_.emplace(id, std::nullopt);
    return true;
}

const WindowRecord* SnapshotPublication::newestRecord(const WindowID& id) const {
    if (const auto it = pendingRecords_.find(id); it != pendingRecords_.end())
        return it->second ? &*it->second : nullptr;
    const auto it = published_.windows.find(id);
    return it == published_.windows.end() ? nullptr : &it->second;
}

VuzeSnapshot SnapshotPublication::newest() const {
    VuzeSnapshot snapshot;
    snapshot.orderedWindowIDs = newestOrder();
    for (const auto& id : snapshot.orderedWindowIDs) {
        if (const auto* record = newestRecord(id))
            snapshot.windows.try_emplace(id, *record);
    }
    return snapshot;
}

namespace {

// The fields by which records form chips: a change to any of them may regroup the windows.
bool sameGrouping(const WindowRecord& a, const WindowRecord& b) {
    return a.groupID == b.groupID && a.windowNumber.has_value() == b.windowNumber.has_value() &&
           a.bundleIdentifier == b.bundleIdentifier && a.appID.rawValue == b.appID.rawValue;
}

} // namespace

SnapshotPublication::Outcome SnapshotPublication::publish() {
    Outcome outcome;
    std::vector<WindowID> inPlace;
    bool regrouped = false;
    auto& windows = published_.windows;
    for (auto& [id, record] : pendingRecords_) {
        const auto it = windows.find(id);
        if (!record) {
            if (it != windows.end()) {
                windows.erase(it);
                outcome.changed = regrouped = true;
            }
        } else if (it == windows.end()) {
            windows.emplace(id, std::move(*record));
            outcome.changed = regrouped = true;
        } else if (it->first.rawValue != id.rawValue) {
            // The same window under other bytes takes the new ones.
            windows.erase(it);
            windows.emplace(id, std::move(*record));
            outcome.changed = regrouped = true;
        } else if (it->second != *record) {
            if (sameGrouping(it->second, *record)) {
                inPlace.push_back(id);
            } else {
                regrouped = true;
            }
            it->second = std::move(*record);
            outcome.changed = true;
        }
    }
    pendingRecords_.clear();
    if (pendingOrder_) {
        if (*pendingOrder_ != published_.orderedWindowIDs) {
            outcome.windowSetChanged = !sameWindowIDs(published_.orderedWindowIDs, *pendingOrder_);
            outcome.changed = regrouped = true;
        }
        published_.orderedWindowIDs = std::move(*pendingOrder_);
        pendingOrder_.reset();
    }
    if (outcome.changed && !regrouped) {
        outcome.changedInPlace = std::move(inPlace);
    }
    return outcome;
}

SnapshotPublication::Outcome SnapshotPublication::replace(const VuzeSnapshot& latest) {
    if (latest == published_)
        return {};
    newestIsRebuilt_ = false;
    const Outcome outcome{.changed = true,
                          .windowSetChanged =
                              !sameWindowIDs(published_.orderedWindowIDs, latest.orderedWindowIDs),
                          .changedInPlace = std::nullopt};
    bringUpToDate(published_, latest);
    return outcome;
}

} // namespace wrenfold
