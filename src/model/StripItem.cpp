#include "model/StripItem.h"

#include "model/CanonicalText.h"
#include "model/PlaceKeepingLookup.h"
#include "model/ValueFields.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace wrenfold {

namespace {

// One chip's records in group order: a view into a grouping's members.
using Group = std::span<const WindowRecord* const>;

// The key by which chips count as one application's: the first record's bundle identifier, else its AppID.
std::string_view applicationKey(const Group& group) {
    const WindowRecord& first = *group.front();
    return first.bundleIdentifier ? std::string_view(*first.bundleIdentifier)
                                  : std::string_view(first.appID.rawValue);
}

// The member with the smallest window number (absent counts as larger than any); the earlier one on a tie.
const WindowRecord* lowestNumbered(const Group& group) {
    const auto rank = [](const WindowRecord* r) {
        return r->windowNumber ? std::int64_t{*r->windowNumber} : std::int64_t{UINT32_MAX} + 1;
    };
    return *std::min_element(group.begin(), group.end(),
                             [&](const WindowRecord* a, const WindowRecord* b) { return rank(a) < rank(b); });
}

// An active member first, else one that is neither minimized nor hidden, else the lowest-numbered.
const WindowRecord* actionWindow(const Group& group) {
    const auto firstWhere = [&](auto predicate) {
        const auto it = std::find_if(group.begin(), group.end(), predicate);
        return it == group.end() ? nullptr : *it;
    };
    if (const WindowRecord* active =
            firstWhere([](const WindowRecord* r) { return r->status == WindowStatus::active; })) {
        return active;
    }
    if (const WindowRecord* visible = firstWhere([](const WindowRecord* r) {
            return r->status != WindowStatus::minimized && r->status != WindowStatus::hidden;
        })) {
        return visible;
    }
    return lowestNumbered(group);
}

StripItem makeItem(const Group& group, std::int64_t sameAppCardCount) {
    const WindowRecord& action = *actionWindow(group);
    StripItem item;
    item.id = group.front()->groupID;
    item.title = action.title;
    item.status = std::string(rawValue(action.status));
    item.appID = action.appID.rawValue;
    item.bundleIdentifier = action.bundleIdentifier;
    item.sameAppCardCount = sameAppCardCount;
    item.showsTitle = sameAppCardCount >= 2;
    item.isAppLevelFallback = WindowID::isAppLevelFallback(item.id);
    item.canMinimize = !item.isAppLevelFallback;
    item.canHide = true;
    item.canClose = !item.isAppLevelFallback;
    item.isOnDesktop = action.isOnDesktop;
    item.windowNumber = action.windowNumber;
    item.bounds = action.bounds;
    item.pid = action.pid;
    item.displayUUID = action.displayUUID;
    item.actionWindowID = action.id.rawValue;
    for (const WindowRecord* member : group) {
        item.memberWindowIDs.push_back(member->id.rawValue);
    }
    return item;
}

// makeItem() would give exactly `item` (byte for byte, not only equal as text): every field the group gives
// is compared; the derived ones follow from the id and the count.
bool makesItem(const Group& group, std::int64_t sameAppCardCount, const StripItem& item) {
    const WindowRecord& action = *actionWindow(group);
    return item.id == group.front()->groupID && item.sameAppCardCount == sameAppCardCount &&
           item.title == action.title && item.status == rawValue(action.status) &&
           item.appID == action.appID.rawValue && item.bundleIdentifier == action.bundleIdentifier &&
           item.isOnDesktop == action.isOnDesktop && item.windowNumber == action.windowNumber &&
           item.bounds == action.bounds && item.pid == action.pid && item.displayUUID == action.displayUUID &&
           item.actionWindowID == action.id.rawValue &&
           std::ranges::equal(
               item.memberWindowIDs, group,
               [](const std::string& id, const WindowRecord* member) { return id == member->id.rawValue; });
}

} // namespace

bool operator==(const StripItem& a, const StripItem& b) {
    return sameText(a.id, b.id) && sameText(a.title, b.title) && a.status == b.status &&
           sameText(a.appID, b.appID) && sameText(a.bundleIdentifier, b.bundleIdentifier) &&
           a.sameAppCardCount == b.sameAppCardCount && a.showsTitle == b.showsTitle &&
           a.isAppLevelFallback == b.isAppLevelFallback && a.canMinimize == b.canMinimize &&
           a.canHide == b.canHide && a.canClose == b.canClose && a.isOnDesktop == b.isOnDesktop &&
           a.windowNumber == b.windowNumber && sameRect(a.bounds, b.bounds) && a.pid == b.pid &&
           sameText(a.displayUUID, b.displayUUID) && sameText(a.actionWindowID, b.actionWindowID) &&
           std::equal(a.memberWindowIDs.begin(), a.memberWindowIDs.end(), b.memberWindowIDs.begin(),
                      b.memberWindowIDs.end(),
                      [](const std::string& x, const std::string& y) { return sameText(x, y); });
}

std::size_t StripItem::hashValue() const {
    std::size_t seed = 0;
    hashText(seed, id);
    hashText(seed, title);
    hashField(seed, status);
    hashText(seed, appID);
    hashText(seed, bundleIdentifier);
    hashField(seed, sameAppCardCount);
    for (bool flag : {showsTitle, isAppLevelFallback, canMinimize, canHide, canClose, isOnDesktop}) {
        hashField(seed, flag);
    }
    hashField(seed, windowNumber);
    hashRect(seed, bounds);
    hashField(seed, pid);
    hashText(seed, displayUUID);
    hashText(seed, actionWindowID);
    hashField(seed, memberWindowIDs.size());
    for (const std::string& member : memberWindowIDs) {
        hashText(seed, member);
    }
    return seed;
}

namespace {

// The groups of a snapshot in the order in which they first appear in `orderedWindowIDs`, their members
// held group after group in one list rather than one list per group.
struct Grouping {
    std::vector<const WindowRecord*> members;
    std::vector<Group> groups;
    // Each group's application's number of chips, filled by count().
    std::vector<std::int64_t> chipsPerApplication;

    Grouping(const VuzeSnapshot::Windows& windows, const std::vector<WindowID>& orderedWindowIDs) {
        std::vector<const WindowRecord*> records;
        std::vector<std::size_t> groupOf;
        std::vector<std::size_t> sizes;
        records.reserve(orderedWindowIDs.size());
        groupOf.reserve(orderedWindowIDs.size());
        // Keyed by the records' own group ids, which outlive the grouping.
        std::unordered_map<std::string_view, std::size_t, unicodetext::CanonicalHash,
                           unicodetext::CanonicalEqual>
            groupIndex;
        groupIndex.reserve(orderedWindowIDs.size());
        // An application's windows are listed in the order they opened (or its reverse), numbered as they
        // opened: the record beside the one found last is mostly the one listed next, and a look at its two
        // neighbours spares a walk down the table.
        auto last = windows.end();
        const auto find = [&](const WindowID& windowID) {
            if (last != windows.end()) {
                if (const auto after = std::next(last); after != windows.end() && after->first == windowID) {
                    return after;
                }
                if (last != windows.begin()) {
                    if (const auto before = std::prev(last); before->first == windowID) {
                        return before;
                    }
                }
            }
            return windows.find(windowID);
        };
        for (const WindowID& windowID : orderedWindowIDs) {
            const auto found = find(windowID);
            if (found == windows.end()) {
                continue;
            }
            last = found;
            const WindowRecord& record = found->second;
            // A record without a window number is a group of its own.
            std::size_t group = sizes.size();
            if (record.windowNumber) {
                group = groupIndex.try_emplace(record.groupID, sizes.size()).first->second;
            }
            if (group == sizes.size()) {
                sizes.push_back(0);
            }
            ++sizes[group];
            records.push_back(&record);
            groupOf.push_back(group);
        }
        std::vector<std::size_t> next(sizes.size());
        for (std::size_t g = 1; g < sizes.size(); ++g) {
            next[g] = next[g - 1] + sizes[g - 1];
        }
        members.resize(records.size());
        groups.reserve(sizes.size());
        for (std::size_t g = 0; g < sizes.size(); ++g) {
            groups.emplace_back(members.data() + next[g], sizes[g]);
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            members[next[groupOf[i]]++] = records[i];
        }
    }
    Grouping(const Grouping&) = delete;
    Grouping& operator=(const Grouping&) = delete;

    // Fills in every group's application's number of chips.
    void count() {
        std::unordered_map<std::string_view, std::int64_t, unicodetext::CanonicalHash,
                           unicodetext::CanonicalEqual>
            perApplication;
        // An application's chips come in a row and share its key's very characters: the count of the chip
        // before is reused without hashing the key again.
        auto countOf = [&perApplication, last = std::pair<std::string_view, std::int64_t*>()](
                           std::string_view key) mutable -> std::int64_t& {
            if (last.second == nullptr || key.data() != last.first.data() ||
                key.size() != last.first.size()) {
                last = {key, &perApplication[key]};
            }
            return *last.second;
        };
        for (const Group& group : groups) {
            ++countOf(applicationKey(group));
        }
        chipsPerApplication.reserve(groups.size());
        for (const Group& group : groups) {
            chipsPerApplication.push_back(countOf(applicationKey(group)));
        }
    }
};

} // namespace

std::vector<StripItem> StripItem::makeItems(const VuzeSnapshot::Windows& windows,
                                            const std::vector<WindowID>& orderedWindowIDs) {
    Grouping grouping(windows, orderedWindowIDs);
    grouping.count();
    std::vector<StripItem> items;
    items.reserve(grouping.groups.size());
    for (std::size_t g = 0; g < grouping.groups.size(); ++g) {
        items.push_back(makeItem(grouping.groups[g], grouping.chipsPerApplication[g]));
    }
    return items;
}

std::vector<SharedStripItem> StripItem::makeSharedItems(const VuzeSnapshot::Windows& windows,
                                                        const std::vector<WindowID>& orderedWindowIDs,
                                                        std::span<const SharedStripItem> previous) {
    Grouping grouping(windows, orderedWindowIDs);
    grouping.count();
    PlaceKeepingLookup earlierItems(
        previous, [](const SharedStripItem& item) -> const platform::SharedText& { return item->id; });
    std::vector<SharedStripItem> items;
    items.reserve(grouping.groups.size());
    for (std::size_t g = 0; g < grouping.groups.size(); ++g) {
        const Group& group = grouping.groups[g];
        const std::int64_t count = grouping.chipsPerApplication[g];
        const SharedStripItem* earlier = earlierItems.find(group.front()->groupID);
        if (earlier && makesItem(group, count, **earlier)) {
            items.push_back(*earlier);
        } else {
            items.emplace_back(makeItem(group, count));
        }
    }
    return items;
}

std::optional<std::vector<SharedStripItem>>
StripItem::updatedSharedItems(std::span<const SharedStripItem> items, const VuzeSnapshot::Windows& windows,
                              std::span<const WindowID> changed) {
    std::vector<SharedStripItem> updated(items.begin(), items.end());
    if (changed.empty()) {
        return updated;
    }
    // Mostly one window changes: a handful are looked for one by one, more through an index.
    std::unordered_map<std::string_view, std::size_t> index;
    if (changed.size() > 8) {
        for (std::size_t i = 0; i < changed.size(); ++i) {
            index.try_emplace(changed[i].rawValue, i);
        }
    }
    const auto changedIndex = [&](const std::string& member) -> std::optional<std::size_t> {
        if (!index.empty()) {
            const auto it = index.find(member);
            return it == index.end() ? std::nullopt : std::optional(it->second);
        }
        const auto it = std::ranges::find(changed, std::string_view(member),
                                          [](const WindowID& id) -> std::string_view { return id.rawValue; });
        return it == changed.end() ? std::nullopt : std::optional<std::size_t>(it - changed.begin());
    };
    std::vector<bool> seen(changed.size());
    std::vector<const WindowRecord*> members;
    for (SharedStripItem& shared : updated) {
        const StripItem& item = *shared;
        bool touched = false;
        for (const std::string& member : item.memberWindowIDs) {
            if (const auto i = changedIndex(member)) {
                seen[*i] = touched = true;
            }
        }
        if (!touched) {
            continue;
        }
        members.clear();
        for (const std::string& member : item.memberWindowIDs) {
            const auto record = windows.find(WindowID(member));
            if (record == windows.end()) {
                return std::nullopt;
            }
            members.push_back(&record->second);
        }
        const Group group(members);
        if (!makesItem(group, item.sameAppCardCount, item)) {
            shared = SharedStripItem(makeItem(group, item.sameAppCardCount));
        }
    }
    if (!std::ranges::all_of(seen, [](bool s) { return s; })) {
        return std::nullopt;
    }
    return updated;
}

std::vector<std::pair<platform::SharedText, std::string_view>>
StripItem::windowChipTitles(std::span<const SharedStripItem> items) {
    using ChipTitle = std::pair<platform::SharedText, std::string_view>;
    std::vector<ChipTitle> titles;
    for (const StripItem& item : items) {
        if (!item.isAppLevelFallback) {
            titles.emplace_back(item.id, item.title);
        }
    }
    // The stable sort keeps a repeated id's items in chip order, so the last of each run is the later item.
    std::ranges::stable_sort(titles, {}, &ChipTitle::first);
    const auto last = std::ranges::unique(titles.rbegin(), titles.rend(), {}, &ChipTitle::first);
    titles.erase(titles.begin(), last.begin().base());
    return titles;
}

} // namespace wrenfold
