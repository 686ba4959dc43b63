#include "strip/StripEntryProjection.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"

#include "chips/MessagingMainWindowLog.h"
#include "chips/WindowTitleShortening.h"
#include "model/AppDisplayNameCache.h"
#include "model/ChipLabelText.h"
#include "model/FinderTrashWindows.h"
#include "model/ValueFields.h"
#include "stores/AppMembershipController.h"
#include "stores/MessagingMainWindowDecision.h"

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace wrenfold {

namespace {

std::string bundleOf(const StripItem& item) {
    return item.bundleIdentifier.value_or("");
}

bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::ranges::find(list, value) != list.end();
}

// The entries whose ids `order` names, in that order; the first entry of an id wins. `ids` are the entries'.
std::vector<StripEntry> orderedEntries(const std::vector<StripEntry>& entries,
                                       const std::vector<std::string>& ids,
                                       const std::vector<std::string>& order) {
    std::unordered_map<std::string_view, const StripEntry*> byID;
    byID.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        byID.try_emplace(ids[i], &entries[i]);
    }
    std::vector<StripEntry> result;
    result.reserve(order.size());
    for (const std::string& id : order) {
        if (const auto it = byID.find(id); it != byID.end()) {
            result.push_back(*it->second);
        }
    }
    return result;
}

// Fills the empty ordered `map` from (key, value) pairs: sorted first, each goes in at the end of the map
// without searching it. Of pairs with one key the first stands.
template <class Map, class Key, class Value>
void fillSorted(Map& map, std::vector<std::pair<Key, Value>>& pairs) {
    std::ranges::stable_sort(pairs, {}, &std::pair<Key, Value>::first);
    for (auto it = pairs.begin(); it != pairs.end(); ++it) {
        const bool stands = it == pairs.begin() || std::prev(it)->first != it->first;
        if (stands) {
            map.emplace_hint(map.end(), it->first, std::move(it->second));
        }
    }
}

void insertClamped(std::vector<StripEntry>& zone, int index, StripEntry entry) {
    const auto at = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(zone.size()));
    zone.insert(zone.begin() + at, std::move(entry));
}

struct Builder {
    const StripProjectionInput& in;
    const StripProjectionServices& services;
    StripProjection out;
    // Items of each bundle in inventory order (all of them, not only the visible ones).
    std::unordered_map<std::string_view, std::vector<const StripItem*>> itemsByBundle;

    std::vector<const SharedStripItem*> visibleItems(const std::set<std::string>& drawer) const {
        const bool finderKept = contains(in.keptBundleIDs, platform::fileManagerBundleIdentifier());
        std::vector<const SharedStripItem*> visible;
        for (const SharedStripItem& shared : out.snapshotItems) {
            const StripItem& item = shared;
            if (drawer.contains(bundleOf(item)) ||
                (item.isAppLevelFallback && platform::isFileManager(bundleOf(item)) && !finderKept)) {
                continue;
            }
            visible.push_back(&shared);
        }
        return visible;
    }

    void buildMessaging(const std::vector<std::string>& zone,
                        const std::vector<const SharedStripItem*>& visible) {
        for (const std::string& bundleID : zone) {
            std::vector<StripItem> windows;
            std::vector<MessagingMainWindowDecision::WindowFact> facts;
            for (const SharedStripItem* visibleItem : visible) {
                const StripItem& item = **visibleItem;
                if (bundleOf(item) != bundleID || item.isAppLevelFallback) {
                    continue;
                }
                windows.push_back(item);
                facts.push_back({.id = item.id,
                                 .title = item.title,
                                 .isMinimized = item.status == "minimized",
                                 .area = item.bounds ? item.bounds->width() * item.bounds->height() : 0});
            }
            const auto mainID = MessagingMainWindowDecision::mainWindowID(bundleID, facts, services.appNames);
            std::optional<StripItem> main;
            if (mainID) {
                const auto it = std::ranges::find(windows, *mainID, &StripItem::id);
                if (it != windows.end()) {
                    main = *it;
                    out.messagingAbsorbedIDs.insert(it->id);
                }
            }
            if (!windows.empty() && (!main || windows.size() > 1)) {
                services.messagingLog.record(bundleID, windows,
                                             main ? std::optional(main->id) : std::nullopt);
            }
            out.messaging.push_back(StripEntry::messagingApp(bundleID, main));
        }
    }

    std::vector<StripEntry> liveNatural(const std::vector<const SharedStripItem*>& visible,
                                        const std::set<std::string>& zone,
                                        const std::set<std::string>& drawer) {
        std::vector<StripEntry> windows;
        windows.reserve(visible.size());
        for (const SharedStripItem* item : visible) {
            if (zone.contains(bundleOf(**item)) &&
                ((*item)->isAppLevelFallback || out.messagingAbsorbedIDs.contains((*item)->id))) {
                continue;
            }
            windows.push_back(StripEntry::window(*item));
        }
        std::vector<StripEntry> kept;
        for (const std::string& bundleID : in.keptBundleIDs) {
            if (drawer.contains(bundleID) || zone.contains(bundleID)) {
                continue;
            }
            const auto group = itemsByBundle.find(bundleID);
            // A running file manager shows through its own chip; one that is not running yet (where it need
            // not run all the time) is launched from its kept chip.
            if (platform::isFileManager(bundleID) &&
                (group != itemsByBundle.end() || platform::desktopRoles().fileManagerAlwaysRuns)) {
                continue;
            }
            if (group != itemsByBundle.end()) {
                // A real window shows as a window chip; fallbacks give way to the kept chip.
                if (std::ranges::any_of(group->second,
                                        [](const StripItem* i) { return !i->isAppLevelFallback; })) {
                    continue;
                }
                std::erase_if(windows, [&](const StripEntry& e) {
                    const StripItem* item = e.windowItem();
                    return item && item->isAppLevelFallback && bundleOf(*item) == bundleID;
                });
            }
            kept.push_back(StripEntry::keptApp(bundleID));
        }
        kept.insert(kept.end(), std::make_move_iterator(windows.begin()),
                    std::make_move_iterator(windows.end()));
        return kept;
    }

    std::optional<std::string> displayOf(const StripEntry& entry) const {
        const auto home = [&](const std::string& bundleID) -> std::optional<std::string> {
            const auto it = in.noWindowHomeByBundle.find(bundleID);
            return it == in.noWindowHomeByBundle.end() ? std::nullopt : std::optional(it->second);
        };
        if (const auto* kept = entry.as<StripEntry::KeptApp>()) {
            if (auto d = home(kept->bundleID)) {
                return d;
            }
            const auto group = itemsByBundle.find(kept->bundleID);
            return group == itemsByBundle.end() || group->second.empty() ? std::nullopt
                                                                         : group->second.front()->displayUUID;
        }
        const StripItem& item = *entry.windowItem();
        if (item.isAppLevelFallback) {
            if (auto d = home(bundleOf(item))) {
                return d;
            }
        }
        return item.displayUUID;
    }

    bool keepsEntryOnThisDisplay(const StripEntry& entry, const StripDisplayFilter& filter,
                                 const std::optional<std::string>& dragged) const {
        const auto* kept = entry.as<StripEntry::KeptApp>();
        if (!kept && !entry.windowItem()) {
            return true;
        }
        if (kept && !in.runningBundleIDs.contains(kept->bundleID)) {
            return true; // launchers of stopped applications show on every display
        }
        if (!filter.displayUUID) {
            return true;
        }
        const auto& surface = in.drag.activeStripSurfaceID;
        if (dragged && entry.id() == *dragged && surface) {
            return *surface == in.stripSurfaceID;
        }
        const auto display = displayOf(entry);
        if (display && filter.knownDisplayUUIDs.contains(*display)) {
            return *display == *filter.displayUUID;
        }
        return filter.primaryUUID && *filter.primaryUUID == *filter.displayUUID;
    }

    std::vector<StripEntry> filtered(std::vector<StripEntry> live) {
        const auto filter = StripDisplayFilter::make(in);
        const auto& flight = in.drag.inFlightPayload;
        const std::optional<std::string> dragged =
            flight && flight->source == StripDragState::Payload::Source::strip ? std::optional(flight->id)
                                                                               : std::nullopt;
        std::vector<StripEntry> kept;
        kept.reserve(live.size());
        for (StripEntry& entry : live) {
            if (keepsEntryOnThisDisplay(entry, filter, dragged)) {
                kept.push_back(std::move(entry));
            } else {
                out.otherDisplayIDs.edit().insert(entry.id());
            }
        }
        return kept;
    }

    std::string appName(const StripItem& item) const {
        if (!item.bundleIdentifier) {
            return item.appID;
        }
        return services.displayNames.displayName(*item.bundleIdentifier, services.resolveDisplayName);
    }

    // Of the applications `onlyKeys` names when given, else of all.
    void labelTitles(const std::vector<StripEntry>& live,
                     const std::unordered_set<std::string_view>* onlyKeys = nullptr) {
        StripLabelTitleCache fresh;
        StripLabelTitleCache& titles = services.labelTitles ? *services.labelTitles : fresh;
        // Each application's chips in order, as views into the items (which outlive this building) and into
        // the names.
        struct Group {
            std::string_view key;
            bool bundled = false;
            std::vector<std::string_view> ids;
            StripLabelTitleCache::Chips chips;
        };
        std::unordered_map<std::string_view, std::size_t> groupIndex;
        std::vector<Group> groups;
        // Stable, for the views: an application's name is looked up once for its chips.
        std::deque<std::string> names;
        for (const StripEntry& entry : live) {
            const StripItem* item = entry.windowItem();
            if (!item) {
                continue;
            }
            const std::string_view key = StripLabelTable::appKey(*item);
            if (onlyKeys && !onlyKeys->contains(key)) {
                continue;
            }
            const auto [slot, isNew] = groupIndex.try_emplace(key, groups.size());
            if (isNew) {
                groups.push_back(
                    {.key = key, .bundled = item->bundleIdentifier.has_value(), .ids = {}, .chips = {}});
            }
            Group& group = groups[slot->second];
            const auto held = in.heldLabelTitlesByChipID.find(item->id);
            const std::string_view raw =
                held != in.heldLabelTitlesByChipID.end() ? held->second : item->title;
            // Chips of one key share their application's name unless only some have a bundle.
            const bool sameName = !group.chips.empty() && group.bundled == item->bundleIdentifier.has_value();
            group.ids.push_back(item->id);
            if (!sameName) {
                names.push_back(appName(*item));
            }
            group.chips.push_back({raw, sameName ? group.chips.front().appName : names.back()});
        }
        // Chips of one application lose the part their titles share; a single chip keeps its title whole.
        // Each application's labels are written afresh, so of a repeated id the last label stands.
        for (const Group& group : groups) {
            const auto& shortened = titles.groupLabels(group.key, group.chips);
            auto& labels = out.labelTitles.rewrite(group.key);
            labels.reserve(group.ids.size());
            for (std::size_t i = 0; i < group.ids.size(); ++i) {
                labels.insert_or_assign(std::string(group.ids[i]), shortened[i]);
            }
        }
    }

    // A chip rewritten in place that leaves every table of the projection but its labels and front chips as
    // they were. Its count of its application's chips may change (a sibling came or went) while it shows its
    // title either way: no table holds the count.
    bool changesInPlace(const StripItem& before, const StripItem& after,
                        const StripProjection& previous) const {
        const auto hidden = [](const StripItem& item) { return item.status == "hidden"; };
        const std::string bundle = bundleOf(after);
        return before.id == after.id && before.bundleIdentifier == after.bundleIdentifier &&
               before.appID == after.appID && before.isAppLevelFallback == after.isAppLevelFallback &&
               before.displayUUID == after.displayUUID && before.showsTitle == after.showsTitle &&
               hidden(before) == hidden(after) && !contains(previous.messagingIDs, bundle) &&
               !(in.showTrash && platform::isFileManager(bundle));
    }

    // A window chip that comes or goes beside one of `neighbours` (each a chip in both inventories, or null)
    // that is a real window of its application, which so keeps a window chip throughout: an ordinary, shown
    // window outside the messaging zone, the drawer and the file manager. Only the live chips, their order
    // and keys, the labels and the badge's owner change with it.
    bool comesOrGoesBeside(const StripItem& item, std::initializer_list<const StripItem*> neighbours,
                           const StripProjection& previous) const {
        const std::string bundle = bundleOf(item);
        const auto sibling = [&](const StripItem* neighbour) {
            return neighbour && neighbour->bundleIdentifier == item.bundleIdentifier &&
                   !neighbour->isAppLevelFallback;
        };
        return item.bundleIdentifier && !item.isAppLevelFallback && item.status != "hidden" &&
               std::ranges::any_of(neighbours, sibling) && !contains(previous.messagingIDs, bundle) &&
               !contains(in.drawerBundleIDs, bundle) && !platform::isFileManager(bundle);
    }

    // How the inventory changed since a projection: chips rewritten in place, and a few chips that came or
    // went beside a chip of their application.
    struct InventoryChange {
        // By the chip before, the chip it became.
        std::unordered_map<const StripItem*, const std::shared_ptr<const StripItem>*> replaced;
        // A chip that came, before the chip it precedes in both inventories (by that chip's item before), or
        // after the last such chip at the end.
        struct Arrival {
            const std::shared_ptr<const StripItem>* item = nullptr;
            const StripItem* anchor = nullptr;
            bool afterAnchor = false;
        };
        std::vector<Arrival> arrived;
        std::unordered_set<const StripItem*> departed;
        std::unordered_set<std::string_view> relabelled;
    };
    // More chips than this coming or going at once are built whole.
    static constexpr std::size_t kFewArrivals = 16;

    // Walks the two inventories side by side: a chip that stayed is the same item, or one of its id
    // rewritten in place; a chip that came or went stands in a short run before a chip in both (or at the
    // end). None for any other change.
    std::optional<InventoryChange> inventoryChange(const StripProjection& previous,
                                                   const std::vector<SharedStripItem>& items) const {
        const std::vector<SharedStripItem>& before = previous.snapshotItems;
        InventoryChange change;
        const auto at = [](const std::vector<SharedStripItem>& list, std::size_t k) -> const StripItem* {
            return k < list.size() ? list[k].shared().get() : nullptr;
        };
        // Where the chip of `target`'s id stands in `list` within a few places from `from`; at the end of the
        // list for none when only a few remain.
        const auto runUntil = [](const std::vector<SharedStripItem>& list, std::size_t from,
                                 const StripItem* target) -> std::optional<std::size_t> {
            if (!target) {
                return list.size() - from <= kFewArrivals ? std::optional(list.size()) : std::nullopt;
            }
            for (std::size_t k = from; k < list.size() && k <= from + kFewArrivals; ++k) {
                if (list[k]->id == target->id) {
                    return k;
                }
            }
            return std::nullopt;
        };
        // The last chip in both, as it was and as it is, with its places.
        const StripItem* lastBefore = nullptr;
        const StripItem* lastAfter = nullptr;
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < before.size() || j < items.size()) {
            const StripItem* b = at(before, i);
            const StripItem* a = at(items, j);
            if (a && b && a->id == b->id) {
                if (a != b) {
                    if (!changesInPlace(*b, *a, previous)) {
                        return std::nullopt;
                    }
                    change.replaced.emplace(b, &items[j].shared());
                    change.relabelled.insert(StripLabelTable::appKey(*a));
                }
                lastBefore = b;
                lastAfter = a;
                ++i;
                ++j;
                continue;
            }
            // The chip in both right before the run, if any.
            const auto precedes = [&](const std::vector<SharedStripItem>& list, std::size_t from,
                                      const StripItem* last) {
                return from > 0 && at(list, from - 1) == last;
            };
            if (const auto end = a ? runUntil(items, j, b) : std::nullopt) {
                const StripItem* preceding = precedes(items, j, lastAfter) ? lastBefore : nullptr;
                const StripItem* anchor = b ? b : preceding;
                for (std::size_t k = j; k < *end; ++k) {
                    const StripItem& item = *items[k];
                    if (!anchor || !comesOrGoesBeside(item, {b, preceding}, previous) ||
                        previous.appKeyByChipID->contains(item.id.view())) {
                        return std::nullopt;
                    }
                    change.arrived.push_back({&items[k].shared(), anchor, !b});
                    change.relabelled.insert(StripLabelTable::appKey(item));
                }
                j = *end;
                continue;
            }
            if (const auto end = b ? runUntil(before, i, a) : std::nullopt) {
                const StripItem* preceding = precedes(before, i, lastBefore) ? lastAfter : nullptr;
                for (std::size_t k = i; k < *end; ++k) {
                    const StripItem& item = *before[k];
                    if (!comesOrGoesBeside(item, {a, preceding}, previous)) {
                        return std::nullopt;
                    }
                    change.departed.insert(&item);
                    change.relabelled.insert(StripLabelTable::appKey(item));
                }
                i = *end;
                continue;
            }
            return std::nullopt;
        }
        if (change.arrived.size() + change.departed.size() > kFewArrivals) {
            return std::nullopt;
        }
        return change;
    }

    // The entry as it is now: a window's entry takes the chip its item became.
    static StripEntry rewritten(const StripEntry& entry, const InventoryChange& change) {
        const StripItem* item = entry.windowItem();
        const auto it = item ? change.replaced.find(item) : change.replaced.end();
        return it == change.replaced.end() ? entry : StripEntry::window(SharedStripItem(*it->second));
    }

    // The projection before with the chips that came put in and those that went taken out, where they stand
    // in the inventory and in the stored order. None when the live zone was or becomes empty, chips go to
    // other displays, or the stored order moved chips besides them: a whole build follows then.
    bool splice(const StripProjection& previous, const InventoryChange& change) {
        if (StripDisplayFilter::make(in).displayUUID || !previous.otherDisplayIDs->empty()) {
            return false;
        }
        const auto departed = [&](const StripEntry& entry) {
            const StripItem* item = entry.windowItem();
            return item && change.departed.contains(item);
        };
        // The inventory's order: each chip that came beside the one it stands by.
        std::vector<StripEntry> natural;
        natural.reserve(previous.liveNatural.size() + change.arrived.size());
        std::size_t placed = 0;
        std::size_t left = 0;
        const auto arrive = [&](const StripItem* anchor, bool afterAnchor) {
            for (const auto& arrival : change.arrived) {
                if (arrival.anchor == anchor && arrival.afterAnchor == afterAnchor) {
                    natural.push_back(StripEntry::window(SharedStripItem(*arrival.item)));
                    ++placed;
                }
            }
        };
        for (const StripEntry& entry : previous.liveNatural) {
            const StripItem* item = entry.windowItem();
            if (item) {
                arrive(item, false);
            }
            if (departed(entry)) {
                ++left;
            } else {
                natural.push_back(rewritten(entry, change));
            }
            if (item) {
                arrive(item, true);
            }
        }
        if (placed != change.arrived.size() || left != change.departed.size()) {
            return false;
        }
        auto& liveOrderIDs = out.liveOrderIDs.edit();
        liveOrderIDs.clear();
        liveOrderIDs.reserve(natural.size());
        for (const StripEntry& entry : natural) {
            liveOrderIDs.push_back(entry.id());
        }
        auto& appKeys = out.appKeyByChipID.edit();
        for (const StripItem* item : change.departed) {
            if (const auto key = appKeys.find(item->id.view()); key != appKeys.end()) {
                appKeys.erase(key);
            }
        }
        for (const auto& arrival : change.arrived) {
            const StripItem& item = **arrival.item;
            appKeys.emplace(item.id.str(), *item.bundleIdentifier);
        }
        const StripOrdering::KeySet messagingSet(in.messagingBundleIDs.begin(), in.messagingBundleIDs.end());
        out.projectedLiveOrder = services.projectedOrder(liveOrderIDs, out.appKeyByChipID, messagingSet);
        const auto& projected = *out.projectedLiveOrder;

        // The live zone in the stored order, between the head zone's divider and the next one.
        const std::size_t head = previous.messaging.size() + (in.showShelf ? 1 : 0);
        const std::size_t liveStart = head > 0 ? head + 1 : 0;
        const std::size_t liveEnd = liveStart + previous.projectedLiveOrder->size();
        const auto& keysBefore = *previous.layoutKeys;
        if (projected.empty() || liveStart == liveEnd || liveEnd > previous.entries.size() ||
            keysBefore.size() != previous.entries.size()) {
            return false;
        }
        std::vector<StripEntry> entries;
        std::vector<StripLayoutKey> layoutKeys;
        entries.reserve(previous.entries.size() + change.arrived.size());
        layoutKeys.reserve(entries.capacity());
        const auto take = [&](std::size_t from, std::size_t to) {
            entries.insert(entries.end(), previous.entries.begin() + static_cast<std::ptrdiff_t>(from),
                           previous.entries.begin() + static_cast<std::ptrdiff_t>(to));
            layoutKeys.insert(layoutKeys.end(), keysBefore.begin() + static_cast<std::ptrdiff_t>(from),
                              keysBefore.begin() + static_cast<std::ptrdiff_t>(to));
        };
        take(0, liveStart);
        std::size_t k = liveStart;
        placed = 0;
        for (const std::string& id : projected) {
            while (k < liveEnd && previous.entries[k].id() != id && departed(previous.entries[k])) {
                ++k;
            }
            if (k < liveEnd && previous.entries[k].id() == id) {
                entries.push_back(rewritten(previous.entries[k], change));
                layoutKeys.push_back(keysBefore[k]);
                ++k;
                continue;
            }
            const auto arrival = std::ranges::find_if(
                change.arrived, [&](const auto& candidate) { return (*candidate.item)->id == id; });
            if (arrival == change.arrived.end()) {
                return false;
            }
            entries.push_back(StripEntry::window(SharedStripItem(*arrival->item)));
            layoutKeys.push_back(entries.back().layoutKey());
            ++placed;
        }
        while (k < liveEnd && departed(previous.entries[k])) {
            ++k;
        }
        if (k != liveEnd || placed != change.arrived.size() ||
            (liveEnd < previous.entries.size() && !previous.entries[liveEnd].is<StripEntry::Divider>())) {
            return false;
        }
        take(liveEnd, previous.entries.size());
        out.liveNatural = std::move(natural);
        out.entries = std::move(entries);
        out.layoutKeys = std::move(layoutKeys);
        return true;
    }

    // The chip that shows the badge of `bundle`, an application outside the messaging zone with a window
    // chip: its first chip.
    std::optional<std::string> firstChipOf(std::string_view bundle) const {
        for (const StripEntry& entry : out.entries) {
            if (const StripItem* item = entry.windowItem(); item && item->bundleIdentifier == bundle) {
                return item->id.str();
            }
        }
        return std::nullopt;
    }

    std::optional<StripProjection> update(const StripProjection& previous) {
        // A ghost or a collapsed slot takes a chip out of or puts one into the label groups.
        if (!previous.trashAbsorbedIDs.empty() || in.externalDropGhost || collapsedID()) {
            return std::nullopt;
        }
        std::vector<SharedStripItem> made;
        const std::vector<SharedStripItem>* items = in.publishedItems;
        if (!in.publishedSnapshot || !in.publishedItems) {
            made = StripItem::makeSharedItems(in.snapshot.windows, in.snapshot.orderedWindowIDs,
                                              previous.snapshotItems);
            items = &made;
        }
        const auto change = inventoryChange(previous, *items);
        if (!change) {
            return std::nullopt;
        }
        // Shares previous's tables that the change leaves as they were; copies the entries it rewrites.
        out = previous;
        out.snapshotItems = *items;
        if (!change->arrived.empty() || !change->departed.empty()) {
            if (!splice(previous, *change)) {
                return std::nullopt;
            }
            // An application's badge moves to its first chip when one came before it or it went.
            std::set<std::string_view> bundles;
            for (const auto& arrival : change->arrived) {
                bundles.insert((*arrival.item)->bundleIdentifier->str());
            }
            for (const StripItem* item : change->departed) {
                bundles.insert(item->bundleIdentifier->str());
            }
            for (const std::string_view bundle : bundles) {
                const auto owner = firstChipOf(bundle);
                const auto before = out.badgeEntryIDByBundle->find(bundle);
                if (owner && (before == out.badgeEntryIDByBundle->end() || before->second != *owner)) {
                    out.badgeEntryIDByBundle.edit().insert_or_assign(std::string(bundle), *owner);
                }
            }
            out.draggingID = draggingID();
        } else if (!change->replaced.empty()) {
            for (auto* list : {&out.liveNatural, &out.entries}) {
                for (StripEntry& entry : *list) {
                    auto* window = std::get_if<StripEntry::Window>(&entry.value);
                    if (!window) {
                        continue;
                    }
                    if (const auto it = change->replaced.find(window->item.get());
                        it != change->replaced.end()) {
                        window->item = *it->second;
                    }
                }
            }
        }
        if (!change->relabelled.empty()) {
            labelTitles(out.entries, &change->relabelled);
        }
        if (in.frontWindowBar) {
            out.frontWindowChipIDs =
                OptimisticWindowState::activeChipIDs(out.snapshotItems, in.optimisticStates);
        }
        return std::move(out);
    }

    std::optional<std::string> collapsedID() const {
        const auto& drag = in.drag;
        if ((drag.activeStripSurfaceID && *drag.activeStripSurfaceID != in.stripSurfaceID) ||
            !drag.stripSlotCollapsed || !drag.slotHiddenPayload) {
            return std::nullopt;
        }
        using Source = StripDragState::Payload::Source;
        const auto& payload = *drag.slotHiddenPayload;
        switch (payload.source) {
        case Source::strip:
            return payload.id;
        case Source::folder:
            return "folder-" + payload.id;
        case Source::messaging:
            return "msg-app-" + payload.bundleID;
        case Source::drawer:
            break;
        }
        return std::nullopt;
    }

    void joinZones(std::vector<std::vector<StripEntry>> zones) {
        if (const auto collapsed = collapsedID()) {
            for (auto& zone : zones) {
                std::erase_if(zone, [&](const StripEntry& e) { return e.id() == *collapsed; });
            }
        }
        std::erase_if(zones, [](const auto& zone) { return zone.empty(); });
        std::size_t count = zones.empty() ? 0 : zones.size() - 1;
        for (const auto& zone : zones) {
            count += zone.size();
        }
        out.entries.reserve(count);
        for (std::size_t z = 0; z < zones.size(); ++z) {
            if (z > 0) {
                const bool trashFirst = zones[z].front().is<StripEntry::Trash>();
                out.entries.push_back(StripEntry::divider(
                    trashFirst ? "zone-divider-trash" : "zone-divider-" + std::to_string(z - 1)));
            }
            out.entries.insert(out.entries.end(), std::make_move_iterator(zones[z].begin()),
                               std::make_move_iterator(zones[z].end()));
        }
    }

    void badgeOwners(const std::set<std::string>& zone) {
        auto& owners = out.badgeEntryIDByBundle.edit();
        for (const StripEntry& entry : out.entries) {
            if (const auto* kept = entry.as<StripEntry::KeptApp>(); kept && !zone.contains(kept->bundleID)) {
                owners.try_emplace(kept->bundleID, entry.id());
            } else if (const StripItem* item = entry.windowItem();
                       item && item->bundleIdentifier && !zone.contains(*item->bundleIdentifier)) {
                owners.try_emplace(*item->bundleIdentifier, item->id);
            }
        }
    }

    std::optional<std::string> draggingID() const {
        const auto& drag = in.drag;
        if (drag.activeStripSurfaceID && *drag.activeStripSurfaceID != in.stripSurfaceID) {
            return std::nullopt;
        }
        const std::vector<std::string>& ids = out.liveOrderIDs;
        const auto& hidden = drag.slotHiddenPayload;
        if (hidden && hidden->source == StripDragState::Payload::Source::strip && contains(ids, hidden->id)) {
            return hidden->id;
        }
        if (drag.convertedChipID && contains(ids, *drag.convertedChipID)) {
            return drag.convertedChipID;
        }
        if (const auto& b = drag.drawerToStripBundleID) {
            for (const StripEntry& entry : out.entries) {
                std::optional<std::string> chip;
                if (const auto* kept = entry.as<StripEntry::KeptApp>(); kept && kept->bundleID == *b) {
                    chip = entry.id();
                } else if (const StripItem* item = entry.windowItem(); item && item->bundleIdentifier == *b) {
                    chip = item->id;
                }
                if (chip && contains(ids, *chip)) {
                    return chip;
                }
            }
        }
        return std::nullopt;
    }

    StripProjection build() {
        // Trash windows and the snapshot without them.
        const VuzeSnapshot& published = in.publishedSnapshot ? *in.publishedSnapshot : in.snapshot;
        if (in.showTrash) {
            out.trashAbsorbedIDs = finderTrashWindowIDs(published.windows, in.trashDisplayNames);
        }
        // The published snapshot is read in place unless the Trash took some of its windows.
        std::optional<VuzeSnapshot> withoutTrash;
        if (!out.trashAbsorbedIDs.empty()) {
            withoutTrash = removingWindows(published, out.trashAbsorbedIDs);
        }
        const VuzeSnapshot& snapshot = withoutTrash ? *withoutTrash : published;
        if (in.publishedSnapshot && in.publishedItems && !withoutTrash) {
            out.snapshotItems = *in.publishedItems;
        } else {
            out.snapshotItems = StripItem::makeSharedItems(snapshot.windows, snapshot.orderedWindowIDs,
                                                           in.previous ? std::span(in.previous->snapshotItems)
                                                                       : std::span<const SharedStripItem>());
        }
        auto& snapshotBundleIDs = out.snapshotBundleIDs.edit();
        auto& hiddenBundleIDs = out.hiddenBundleIDs.edit();
        for (const StripItem& item : out.snapshotItems) {
            const std::string_view bundle =
                item.bundleIdentifier ? item.bundleIdentifier->str() : std::string_view();
            auto [group, isNew] = itemsByBundle.try_emplace(bundle);
            if (isNew) {
                snapshotBundleIDs.emplace(bundle);
            }
            group->second.push_back(&item);
            if (item.status == "hidden") {
                hiddenBundleIDs.emplace(bundle);
            }
        }

        // Membership.
        const std::set<std::string> drawer(in.drawerBundleIDs.begin(), in.drawerBundleIDs.end());
        const auto zoneList = AppMembershipController::messagingZoneBundleIDs(
            in.messagingBundleIDs, in.drawerBundleIDs, in.keptBundleIDs, in.runningBundleIDs);
        const std::set<std::string> zone(zoneList.begin(), zoneList.end());
        const auto visible = visibleItems(drawer);
        buildMessaging(zoneList, visible);

        // The live zone in the stored strip order.
        out.liveNatural = liveNatural(visible, zone, drawer);
        auto& liveOrderIDs = out.liveOrderIDs.edit();
        liveOrderIDs.reserve(out.liveNatural.size());
        // A window's key is its item's own interned text, copied as a pointer.
        std::vector<std::pair<std::string_view, platform::InternedText>> appKeys;
        appKeys.reserve(out.liveNatural.size());
        for (const StripEntry& entry : out.liveNatural) {
            liveOrderIDs.push_back(entry.id());
            if (const auto* kept = entry.as<StripEntry::KeptApp>()) {
                appKeys.emplace_back(liveOrderIDs.back(), kept->bundleID);
            } else if (const StripItem* item = entry.windowItem()) {
                appKeys.emplace_back(liveOrderIDs.back(), item->bundleIdentifier.value_or(item->appID));
            } else {
                appKeys.emplace_back(liveOrderIDs.back(), liveOrderIDs.back());
            }
        }
        fillSorted(out.appKeyByChipID.edit(), appKeys);
        const StripOrdering::KeySet messagingSet(in.messagingBundleIDs.begin(), in.messagingBundleIDs.end());
        out.projectedLiveOrder = services.projectedOrder(liveOrderIDs, out.appKeyByChipID, messagingSet);
        auto live = filtered(orderedEntries(out.liveNatural, liveOrderIDs, out.projectedLiveOrder));
        labelTitles(live);

        // Ghosts, zones and dividers.
        if (const auto& ghost = in.externalDropGhost; ghost && ghost->zone == StripDropGhost::Zone::live) {
            insertClamped(live, ghost->insertIndex, StripEntry::externalDropGhost(ghost->bundleID));
        }
        std::vector<StripEntry> folders;
        for (const std::string& path : in.folderPaths) {
            folders.push_back(StripEntry::pinnedFolder(path));
        }
        if (const auto& ghost = in.externalDropGhost; ghost && ghost->zone == StripDropGhost::Zone::folder) {
            insertClamped(folders, ghost->insertIndex, StripEntry::externalDropGhost("folder"));
        }
        auto head = out.messaging;
        if (in.showShelf) {
            head.push_back(StripEntry::shelf());
        }
        if (in.showTrash) {
            folders.push_back(StripEntry::trash());
        }
        // Moved in one by one: a list in braces would copy every entry.
        std::vector<std::vector<StripEntry>> zones;
        zones.reserve(3);
        zones.push_back(std::move(head));
        zones.push_back(std::move(live));
        zones.push_back(std::move(folders));
        joinZones(std::move(zones));

        for (const StripEntry& entry : out.messaging) {
            out.messagingIDs.push_back(entry.as<StripEntry::MessagingApp>()->bundleID);
        }
        badgeOwners(zone);
        out.draggingID = draggingID();
        if (in.frontWindowBar) {
            out.frontWindowChipIDs =
                OptimisticWindowState::activeChipIDs(out.snapshotItems, in.optimisticStates);
        }
        auto& layoutKeys = out.layoutKeys.edit();
        layoutKeys.reserve(out.entries.size());
        for (const StripEntry& entry : out.entries) {
            layoutKeys.push_back(entry.layoutKey());
        }
        out.drawerBundleIDs = in.drawerBundleIDs;
        return std::move(out);
    }
};

} // namespace

StripLabelTitleCache::StripLabelTitleCache(std::size_t capacity, std::pmr::memory_resource* memory)
    : capacity_(capacity), chipTitles_(memory) {}

std::size_t StripLabelTitleCache::TitleKeyHash::operator()(TitleKeyView key) const noexcept {
    std::size_t seed = std::hash<std::string_view>{}(key.first);
    hashCombine(seed, std::hash<std::string_view>{}(key.second));
    return seed;
}

std::string StripLabelTitleCache::chipTitle(const std::string& title, const std::string& appName) {
    if (const auto it = chipTitles_->find(TitleKeyView(title, appName)); it != chipTitles_->end()) {
        return std::string(it->second);
    }
    if (chipTitles_->size() >= capacity_) {
        chipTitles_.startOver();
    }
    std::string shortened = windowTitleWithoutAppName(chipAppDisplayName(title, appName), appName);
    chipTitles_->emplace(TitleKeyView(title, appName), shortened);
    return shortened;
}

const std::vector<std::string>& StripLabelTitleCache::groupLabels(std::string_view key, const Chips& chips) {
    auto found = groupLabels_.find(key);
    if (found == groupLabels_.end()) {
        if (groupLabels_.size() >= capacity_) {
            groupLabels_.clear();
        }
        found = groupLabels_.try_emplace(std::string(key)).first;
    }
    return found->second.labels(chips, [this](const std::string& title, const std::string& appName) {
        return chipTitle(title, appName);
    });
}

void StripLabelTitleCache::clear() {
    chipTitles_.startOver();
    // A new table rather than an emptied one, whose buckets would stay.
    groupLabels_ = decltype(groupLabels_)();
}

StripDisplayFilter StripDisplayFilter::make(const StripProjectionInput& input) {
    if (input.placement != TaskbarScreenPlacement::Mode::allScreensPerDisplay || !input.displayUUID) {
        return {};
    }
    return {input.displayUUID, input.displayTable.displayUUIDSet(), input.displayTable.primaryUUID};
}

StripProjection makeStripProjection(const StripProjectionInput& input,
                                    const StripProjectionServices& services) {
    return Builder{input, services, {}, {}}.build();
}

std::optional<StripProjection> updatedStripProjection(const StripProjection& previous,
                                                      const StripProjectionInput& input,
                                                      const StripProjectionServices& services) {
    return Builder{input, services, {}, {}}.update(previous);
}

bool sameSurroundings(const StripProjectionInput& a, const StripProjectionInput& b) {
    const auto surroundings = [](const StripProjectionInput& i) {
        return std::tie(i.optimisticStates, i.heldLabelTitlesByChipID, i.noWindowHomeByBundle, i.showTrash,
                        i.showShelf, i.frontWindowBar, i.placement, i.keptBundleIDs, i.runningBundleIDs,
                        i.messagingBundleIDs, i.drawerBundleIDs, i.folderPaths, i.trashDisplayNames,
                        i.displayTable, i.drag, i.stripSurfaceID, i.displayUUID, i.externalDropGhost);
    };
    return surroundings(a) == surroundings(b);
}

} // namespace wrenfold
