#include "model/WindowTitleSettle.h"

#include <algorithm>
#include <iterator>

namespace wrenfold {

namespace {
constexpr platform::TimeInterval kTimerSlack = 0.05;

// A chip's entry in the id-ordered table, by binary search; null when unknown.
template <typename Entries> auto* findChip(Entries& entries, std::string_view chipID) {
    const auto entry = std::ranges::lower_bound(entries, chipID, {}, &Entries::value_type::first);
    return entry != entries.end() && entry->first == chipID ? &*entry : nullptr;
}
} // namespace

std::map<std::string, std::string> WindowTitleSettle::update(const std::vector<ChipTitle>& titles,
                                                             platform::TimeInterval now) {
    // Both are in id order, so one walk through them drops the chips that left, adds the new ones and
    // applies the titles; an unchanged title costs one comparison. While the chips are the ones known, in
    // the same places, the entries are updated where they are; from the first chip that came or left on,
    // the rest are merged into a table of their own.
    heldIDs_.clear();
    std::size_t same = 0;
    for (; same < titles.size() && same < entries_.size() && entries_[same].first == titles[same].first;
         ++same)
        applyKnown(entries_[same], titles[same].second, now);
    if (same == titles.size() && same == entries_.size())
        return heldTitles();
    Entries merged;
    merged.reserve(titles.size());
    std::move(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(same),
              std::back_inserter(merged));
    auto entry = entries_.begin() + static_cast<std::ptrdiff_t>(same);
    for (auto title = titles.begin() + static_cast<std::ptrdiff_t>(same); title != titles.end(); ++title) {
        const auto& [chipID, text] = *title;
        while (entry != entries_.end() && entry->first < chipID)
            ++entry;
        if (entry == entries_.end() || chipID < entry->first) {
            merged.emplace_back(chipID, Entry{std::string(text), std::string(text), now, {}});
            continue;
        }
        applyKnown(merged.emplace_back(std::move(*entry)), text, now);
        ++entry;
    }
    entries_ = std::move(merged);
    return heldTitles();
}

void WindowTitleSettle::applyKnown(Entries::value_type& chip, std::string_view title,
                                   platform::TimeInterval now) {
    apply(chip.second, title, now);
    if (chip.second.isHeld())
        heldIDs_.emplace_hint(heldIDs_.end(), chip.first);
}

std::optional<std::map<std::string, std::string>>
WindowTitleSettle::updateChanged(const ChipChanges& changes, platform::TimeInterval now) {
    const auto known = [this](std::string_view chipID) { return findChip(entries_, chipID) != nullptr; };
    const auto leaves = [&](std::string_view chipID) {
        return std::ranges::binary_search(changes.left, chipID);
    };
    if (!std::ranges::all_of(changes.left, known) ||
        !std::ranges::all_of(
            changes.retitled,
            [&](const ChipTitle& chip) { return known(chip.first) && !leaves(chip.first); }) ||
        std::ranges::any_of(changes.came, known, &ChipTitle::first) ||
        std::ranges::adjacent_find(changes.came, {}, &ChipTitle::first) != changes.came.end())
        return std::nullopt;
    if (!changes.left.empty()) {
        std::erase_if(entries_, [&](const Entries::value_type& chip) { return leaves(chip.first); });
        for (const platform::SharedText& chipID : changes.left)
            heldIDs_.erase(chipID);
    }
    if (!changes.came.empty()) {
        // A chip that came has no history: it shows its title.
        const auto kept = std::ssize(entries_);
        for (const auto& [chipID, title] : changes.came)
            entries_.emplace_back(chipID, Entry{std::string(title), std::string(title), now, {}});
        std::ranges::inplace_merge(entries_, entries_.begin() + kept, {}, &Entries::value_type::first);
    }
    const auto& changed = changes.retitled;
    std::vector<Entries::value_type*> changedEntries;
    changedEntries.reserve(changed.size());
    for (const auto& chip : changed)
        changedEntries.push_back(findChip(entries_, chip.first));
    // An unchanged title changes nothing unless its chip is held, when its quiet time may have passed.
    for (auto heldID = heldIDs_.begin(); heldID != heldIDs_.end();) {
        Entry& entry = findChip(entries_, *heldID)->second;
        if (!std::ranges::binary_search(changed, *heldID, {}, &ChipTitle::first))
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
    for (const platform::SharedText& chipID : heldIDs_)
        titles.emplace_hint(titles.end(), chipID, findChip(entries_, chipID)->second.displayed);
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
    for (const platform::SharedText& chipID : heldIDs_) {
        const platform::TimeInterval releaseAt =
            findChip(entries_, chipID)->second.lastChangeAt + policy_.quietInterval;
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
