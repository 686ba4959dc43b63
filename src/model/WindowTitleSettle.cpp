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
    std::map<std::string, std::string> held;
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
            held.emplace_hint(held.end(), chipID, entry->second.displayed);
        ++entry;
    }
    entries_.erase(entry, entries_.end());
    return held;
}

void WindowTitleSettle::apply(Entry& entry, std::string_view title, platform::TimeInterval now) const {
    if (unicodetext::canonicallyEqual(title, entry.raw)) {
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
    for (const auto& [chipID, entry] : entries_) {
        if (!entry.isHeld())
            continue;
        const platform::TimeInterval releaseAt = entry.lastChangeAt + policy_.quietInterval;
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
