#include "model/WindowTitleSettle.h"

#include <algorithm>
#include <iterator>

namespace wrenfold {

namespace {
constexpr platform::TimeInterval kTimerSlack = 0.05;
}

std::map<std::string, std::string> WindowTitleSettle::update(const std::map<std::string, std::string>& titles,
                                                             platform::TimeInterval now) {
    std::erase_if(entries_, [&](const auto& item) { return !titles.contains(item.first); });
    std::map<std::string, std::string> held;
    for (const auto& [chipID, title] : titles) {
        const auto it = entries_.find(chipID);
        if (it == entries_.end()) {
            entries_.emplace(chipID, Entry{title, title, now, {}});
            continue;
        }
        apply(it->second, title, now);
        if (it->second.isHeld())
            held.emplace(chipID, it->second.displayed);
    }
    return held;
}

void WindowTitleSettle::apply(Entry& entry, const std::string& title, platform::TimeInterval now) const {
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
