#include "model/WindowTitleSettle.h"

#include <algorithm>
#include <iterator>

namespace wrenfold {

namespace {
constexpr platform::TimeInterval kTimerSlack = 0.05;
}

std::map<std::string, std::string> WindowTitleSettle::update(const std::vector<ChipTitle>& titles,
                                                             platform::TimeInterval now) {
    // Both are in id order, so one walk through them drops the chips that left, adds the new ones and
    // applies the titles; an unchanged title costs one comparison.
    heldIDs_.clear();
    auto entry = entries_.begin();
    for (const auto& [chipID, title] : titles) {
        while (entry != entries_.end() && entry->first < chipID)
            entry = entries_.erase(entry);
        if (entry == entries_.end() || chipID < entry->first) {
            entries_.emplace_hint(entry, chipID, Entry{std::string(title), std::string(title), now, {}});
            continue;
        }
        apply(entry->second, title, now);
        if (entry->second.isHeld())
            heldIDs_.emplace_hint(heldIDs_.end(), entry->first);
        ++entry;
    }
    entries_.erase(entry, entries_.end());
    return heldTitles();
}

std::optional<std::map<std::string, std::string>>
WindowTitleSettle::updateChanged(const std::vector<ChipTitle>& changed, platform::TimeInterval now) {
    std::vector<decltype(entries_)::iterator> changedEntries;
    changedEntries.reserve(changed.size());
    for (const auto& [chipID, title] : changed) {
        const auto entry = entries_.find(chipID);
        if (entry == entries_.end())
            return std::nullopt;
        changedEntries.push_back(entry);
    }
    // An unchanged title changes nothing unless its chip is held, when its quiet time may have passed.
    for (auto heldID = heldIDs_.begin(); heldID != heldIDs_.end();) {
        Entry& entry = entries_.find(*heldID)->second;
        if (!std::ranges::binary_search(changed, std::string_view(*heldID), {}, &ChipTitle::first))
            apply(entry, entry.raw, now);
        heldID = entry.isHeld() ? std::next(heldID) : heldIDs_.erase(heldID);
    }
    for (std::size_t i = 0; i < changed.size(); ++i) {
        auto& [chipID, entry] = *changedEntries[i];
        apply(entry, changed[i].second, now);
        if (entry.isHeld())
            heldIDs_.insert(chipID);
        else
            heldIDs_.erase(chipID);
    }
    return heldTitles();
}

std::map<std::string, std::string> WindowTitleSettle::heldTitles() const {
    std::map<std::string, std::string> titles;
    for (const std::string& chipID : heldIDs_)
        titles.emplace_hint(titles.end(), chipID, entries_.find(chipID)->second.displayed);
    return titles;
}

void WindowTitleSettle::apply(Entry& entry, std::string_view title, platform::TimeInterval now) const {
    if (unicodetext::canonicallyEqual(title, entry.raw)) {
        // The bytes are kept even so: a chip released without its title passed in shows them.
        if (title != entry.raw)
            entry.raw = title;
        if (entry.isHeld() && now - entry.lastChangeAt >= policy_.quietInterval)
            entry.displayed = title;
        return;
    }
    const platform::TimeInterval horizon = now - policy_.memoryWindow;
    std::erase_if(entry.changeTimes, [&](platform::TimeInterval t) { return t < horizon; });
    const auto earlierChanges = std::ssize(entry.changeTimes);
    entry.changeTimes.push_back(now);
    entry.raw = title;
    entry.lastChangeAt = now;
    if (earlierChanges < policy_.flipThreshold)
        entry.displayed = title;
}

std::optional<platform::TimeInterval> WindowTitleSettle::nextReleaseTime() const {
    std::optional<platform::TimeInterval> earliest;
    for (const std::string& chipID : heldIDs_) {
        const platform::TimeInterval releaseAt =
            entries_.find(chipID)->second.lastChangeAt + policy_.quietInterval;
        if (!earliest || releaseAt < *earliest)
            earliest = releaseAt;
    }
    return earliest;
}

platform::TimeInterval WindowTitleSettle::timerDelay(platform::TimeInterval releaseTime,
                                                     platform::TimeInterval now) {
    return std::max(releaseTime - now + kTimerSlack, kTimerSlack);
}

} // namespace wrenfold
