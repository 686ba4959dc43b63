#include "stores/StripOrderStore.h"

#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "model/WindowID.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace wrenfold {

namespace {

constexpr std::string_view kOrderKey = "stripLiveOrder";
constexpr std::string_view kBootKey = "stripLiveOrderBootTime";
constexpr std::string_view kStableKeptOrderKey = "stripKeptAppOrderV1";
// Up to this many new chips are told apart by a plain search.
constexpr std::size_t kFewChips = 16;

// A stored list of strings; anything else (a list holding another type included) reads as nothing.
std::optional<std::vector<std::string>> storedStrings(const platform::UserDefaults& defaults,
                                                      std::string_view key) {
    const auto array = defaults.arrayForKey(key);
    if (!array)
        return std::nullopt;
    std::vector<std::string> strings;
    for (const auto& value : *array) {
        const auto* string = value.getIf<std::string>();
        if (!string)
            return std::nullopt;
        strings.push_back(*string);
    }
    return strings;
}

platform::PropertyArray toArray(const std::vector<std::string>& strings) {
    return platform::PropertyArray(strings.begin(), strings.end());
}

// The identifiers of `order` that are in `allowed`, each once, in order.
std::vector<std::string> reducedTo(const std::vector<std::string>& order,
                                   const std::vector<std::string>& allowed) {
    const std::set<std::string, std::less<>> allowedSet(allowed.begin(), allowed.end());
    std::set<std::string, std::less<>> seen;
    std::vector<std::string> result;
    for (const auto& id : order) {
        if (allowedSet.contains(id) && seen.insert(id).second)
            result.push_back(id);
    }
    return result;
}

// `order` followed by the identifiers of `current` it lacks, in the order of `current`.
std::vector<std::string> appendingMissing(std::vector<std::string> order,
                                          const std::vector<std::string>& current) {
    const std::set<std::string, std::less<>> present(order.begin(), order.end());
    for (const auto& id : current) {
        if (!present.contains(id))
            order.push_back(id);
    }
    return order;
}

template <typename Keys> const std::string* keyOf(const Keys& keys, std::string_view chipID) {
    const auto it = keys.find(chipID);
    return it == keys.end() ? nullptr : &it->second.str();
}

template <typename Keys> std::optional<std::string> entry(const Keys& keys, std::string_view chipID) {
    const auto* key = keyOf(keys, chipID);
    return key ? std::optional(*key) : std::nullopt;
}

int indexOf(const std::vector<std::string>& order, const std::string& id) {
    const auto it = std::find(order.begin(), order.end(), id);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// The application a fallback chip's identifier names.
std::optional<std::string_view> fallbackKey(std::string_view chipID) {
    if (!WindowID::isAppLevelFallback(chipID))
        return std::nullopt;
    return chipID.substr(WindowID::fallbackPrefix.size());
}

// The chips of the order that keep their slot while absent.
std::unordered_set<std::string_view> heldIDs(const std::vector<std::string>& order,
                                             const std::vector<char>& live, const std::vector<char>& kept) {
    std::unordered_set<std::string_view> held;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (kept[i] && !live[i])
            held.insert(order[i]);
    }
    return held;
}

InventoryOrderPlacementReason loggedReason(StripOrdering::PlacementReason reason) {
    switch (reason) {
    case StripOrdering::PlacementReason::sameAppSibling:
        return InventoryOrderPlacementReason::sameAppSibling;
    case StripOrdering::PlacementReason::headPreferred:
        return InventoryOrderPlacementReason::headPreferred;
    case StripOrdering::PlacementReason::stableKeptRank:
        return InventoryOrderPlacementReason::stableKeptRank;
    case StripOrdering::PlacementReason::tail:
        break;
    }
    return InventoryOrderPlacementReason::tail;
}

} // namespace

StripOrderStore::StripOrderStore(platform::UserDefaults& defaults, const platform::Clock& clock,
                                 Providers providers, WindowInventoryAnomalyLog& inventoryLog,
                                 QObject* parent)
    : QObject(parent), defaults_(defaults), clock_(clock), providers_(std::move(providers)),
      inventoryLog_(inventoryLog) {
    bootTime_ = providers_.bootTime ? providers_.bootTime() : 0;
    loadStableKeptOrder();
    // The live order is reset once per boot; the stable kept order persists across boots.
    if (defaults_.object(kBootKey) && defaults_.integerForKey(kBootKey) == bootTime_) {
        if (auto stored = storedStrings(defaults_, kOrderKey))
            liveOrder_ = std::move(*stored);
    }
    indexLiveOrder();
}

void StripOrderStore::indexLiveOrder() {
    liveOrderHasDuplicates_ = liveIndex_.rebuild(liveOrder_);
}

bool StripOrderStore::OrderIndex::rebuild(const std::vector<std::string>& order) {
    order_ = &order;
    std::size_t capacity = 16;
    while (capacity < 2 * order.size())
        capacity *= 2;
    slots_.assign(capacity, 0);
    bool duplicates = false;
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto& slot = slots_[slotOf(order[i])];
        if (slot != 0)
            duplicates = true;
        else
            slot = static_cast<std::uint32_t>(i + 1);
    }
    return duplicates;
}

std::optional<std::size_t> StripOrderStore::OrderIndex::find(std::string_view chipID) const {
    if (slots_.empty())
        return std::nullopt;
    const auto place = slots_[slotOf(chipID)];
    return place == 0 ? std::nullopt : std::optional<std::size_t>(place - 1);
}

std::size_t StripOrderStore::OrderIndex::slotOf(std::string_view chipID) const {
    const auto mask = slots_.size() - 1;
    const std::size_t hash = std::hash<std::string_view>{}(chipID);
    auto slot = hash & mask;
    while (slots_[slot] != 0 && (*order_)[slots_[slot] - 1] != chipID)
        slot = (slot + 1) & mask;
    return slot;
}

void StripOrderStore::loadStableKeptOrder() {
    const auto current = stableProviderIDs();
    if (defaults_.object(kStableKeptOrderKey)) {
        const auto stored =
            storedStrings(defaults_, kStableKeptOrderKey).value_or(std::vector<std::string>{});
        stableKeptAppOrder_ = appendingMissing(reducedTo(stored, current), current);
        if (stableKeptAppOrder_ != stored)
            defaults_.set(kStableKeptOrderKey, toArray(stableKeptAppOrder_));
        return;
    }
    // First start with this key: seed it from the kept applications' chips of the saved live order.
    std::vector<std::string> seed;
    for (const auto& id : storedStrings(defaults_, kOrderKey).value_or(std::vector<std::string>{})) {
        if (WindowID::isAppLevelFallback(id))
            seed.push_back(id.substr(WindowID::fallbackPrefix.size()));
    }
    seed.insert(seed.end(), current.begin(), current.end());
    stableKeptAppOrder_ = reducedTo(seed, current);
    defaults_.set(kStableKeptOrderKey, toArray(stableKeptAppOrder_));
}

std::vector<std::string> StripOrderStore::stableProviderIDs() const {
    if (providers_.stableKeptOrder)
        return providers_.stableKeptOrder();
    const KeySet kept = providers_.keptIDs ? providers_.keptIDs() : KeySet{};
    return {kept.begin(), kept.end()};
}

StripOrderStore::LiveChips StripOrderStore::liveChips(const std::vector<std::string>& liveIDs) const {
    LiveChips chips{std::vector<char>(liveOrder_.size(), 0), {}};
    for (const auto& id : liveIDs) {
        if (const auto at = liveIndex_.find(id))
            chips.live[*at] = 1;
        else
            chips.added.push_back(&id);
    }
    // A chip listed twice in the order is live in both places.
    if (liveOrderHasDuplicates_) {
        for (std::size_t i = 0; i < liveOrder_.size(); ++i)
            chips.live[i] = chips.live[*liveIndex_.find(liveOrder_[i])];
    }
    return chips;
}

std::optional<std::string_view> StripOrderStore::rememberedKey(std::string_view chipID) const {
    if (const auto* key = keyOf(stickyAppKeys_, chipID))
        return *key;
    return fallbackKey(chipID);
}

StripOrdering::ChipKeys StripOrderStore::completedKeys(StripOrdering::ChipKeys keys,
                                                       const std::vector<char>& kept) const {
    for (std::size_t i = 0; i < liveOrder_.size(); ++i) {
        if (!kept[i] || keys[i])
            continue;
        // A chip listed twice has the key of its first place.
        if (liveOrderHasDuplicates_)
            keys[i] = keys[*liveIndex_.find(liveOrder_[i])];
        if (!keys[i])
            keys[i] = rememberedKey(liveOrder_[i]);
    }
    return keys;
}

std::vector<char> StripOrderStore::keptChips(const LiveChips& chips, platform::Date now) const {
    auto kept = chips.live;
    for (std::size_t i = 0; i < liveOrder_.size(); ++i) {
        if (kept[i])
            continue;
        const auto since = absentSince_.find(liveOrder_[i]);
        kept[i] = since == absentSince_.end() || now.timeIntervalSince(since->second) <= kAbsenceMemory;
    }
    return kept;
}

StripOrdering::KeptRanks StripOrderStore::keptRankByAppKey() const {
    const auto ids = stableProviderIDs();
    const KeySet participating(ids.begin(), ids.end());
    StripOrdering::KeptRanks ranks;
    std::int64_t next = 0;
    for (const auto& id : stableKeptAppOrder_) {
        if (participating.contains(id))
            ranks.emplace(id, next++);
    }
    return ranks;
}

void StripOrderStore::publishStableKeptOrder(std::vector<std::string> order) {
    if (order == stableKeptAppOrder_)
        return;
    stableKeptAppOrder_ = std::move(order);
    Q_EMIT stableKeptAppOrderChanged();
    defaults_.set(kStableKeptOrderKey, toArray(stableKeptAppOrder_));
}

void StripOrderStore::publishLiveOrder(std::vector<std::string> order) {
    if (order == liveOrder_)
        return;
    liveOrder_ = std::move(order);
    ++liveOrderChanges_;
    indexLiveOrder();
    Q_EMIT liveOrderChanged();
}

void StripOrderStore::refreshStableKeptOrder() {
    const auto current = stableProviderIDs();
    const KeySet currentSet(current.begin(), current.end());
    std::vector<std::string> order;
    for (const auto& id : stableKeptAppOrder_) {
        if (currentSet.contains(id))
            order.push_back(id);
    }
    publishStableKeptOrder(appendingMissing(std::move(order), current));
}

void StripOrderStore::setLiveOrder(std::vector<std::string> order) {
    publishLiveOrder(std::move(order));
}

void StripOrderStore::liveOrderDidChange(const std::vector<std::string>& order) {
    refreshStableKeptOrder();
    const auto ids = stableProviderIDs();
    if (ids.empty())
        return;
    const KeySet participating(ids.begin(), ids.end());
    std::vector<std::string> onStrip;
    KeySet seen;
    // An application's chips mostly stand together and share its one interned key: a chip of the key of
    // the chip before tells nothing new, and is passed over without searching the sets.
    const std::string* previous = nullptr;
    for (const auto& chip : order) {
        const auto* app = keyOf(stickyAppKeys_, chip);
        if (!app || app == previous)
            continue;
        previous = app;
        if (participating.contains(*app) && seen.insert(*app).second)
            onStrip.push_back(*app);
    }
    if (onStrip.empty())
        return;
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < stableKeptAppOrder_.size(); ++i) {
        if (seen.contains(stableKeptAppOrder_[i]))
            positions.push_back(i);
    }
    if (positions.size() != onStrip.size())
        return;
    // The kept applications on the strip take their strip order; those not on the strip keep their places.
    auto reordered = stableKeptAppOrder_;
    for (std::size_t i = 0; i < positions.size(); ++i)
        reordered[positions[i]] = onStrip[i];
    publishStableKeptOrder(std::move(reordered));
}

void StripOrderStore::persistLiveOrder() {
    const KeySet kept = providers_.keptIDs ? providers_.keptIDs() : KeySet{};
    auto persistable = StripOrdering::persistableChipIDs(liveOrder_, kept);
    // Most changes move only chips that are not saved: the settings are left alone then.
    if (persistable == persistedLiveOrder_)
        return;
    defaults_.set(kOrderKey, toArray(persistable));
    defaults_.set(kBootKey, bootTime_);
    // Kept until the next save, so without the room its gathering left.
    persistable.shrink_to_fit();
    persistedLiveOrder_ = std::move(persistable);
}

std::vector<std::string> StripOrderStore::projectedOrder(const std::vector<std::string>& liveIDs,
                                                         const AppKeys& appKeyByChip,
                                                         const KeySet& headPreferredKeys) const {
    const auto chips = liveChips(liveIDs);
    std::vector<std::string> shown;
    shown.reserve(liveIDs.size());
    // Without a new chip the live ones keep their places; held chips keep theirs but are never shown.
    if (chips.added.empty()) {
        for (std::size_t i = 0; i < liveOrder_.size(); ++i) {
            if (chips.live[i])
                shown.push_back(liveOrder_[i]);
        }
        return shown;
    }
    const auto kept = keptChips(chips, clock_.now());
    // The given keys are read in one walk rather than searched for chip by chip.
    StripOrdering::ChipKeys keys(liveOrder_.size());
    for (const auto& [chip, key] : appKeyByChip) {
        if (const auto at = liveIndex_.find(chip))
            keys[*at] = key;
    }
    StripOrdering::ChipKeys newKeys;
    for (const auto* id : chips.added) {
        const auto* key = keyOf(appKeyByChip, *id);
        newKeys.push_back(key ? std::optional<std::string_view>(*key) : rememberedKey(*id));
    }
    auto placed = StripOrdering::place(liveOrder_, kept, completedKeys(std::move(keys), kept), chips.added,
                                       newKeys, headPreferredKeys, keptRankByAppKey())
                      .order;
    const auto held = heldIDs(liveOrder_, chips.live, kept);
    for (auto& id : placed) {
        if (!held.contains(id))
            shown.push_back(std::move(id));
    }
    return shown;
}

void StripOrderStore::project(const std::vector<std::string>& liveIDs, const AppKeys& appKeyByChip,
                              const KeySet& headPreferredKeys,
                              const std::optional<InventoryOrderProjectionSample>& sample) {
    const platform::Date now = clock_.now();
    if (sample) {
        if (auto change = InventoryOrderProjectionSample::change(lastProjectionSample_, *sample)) {
            inventoryLog_.record(std::move(*change), now);
            lastProjectionSample_ = *sample;
        }
    }
    refreshStableKeptOrder();
    const auto changesAtStart = liveOrderChanges_;
    const auto chips = liveChips(liveIDs);
    // The chips' places in the order are noted on the way, so placing them needs no search for their keys.
    // Keys of chips that are not live make the remembered keys worth sweeping once placed.
    bool sweepKeys = cleanKeysAt_ != changesAtStart;
    const auto isAdded = [&](const std::string& chip) {
        return chips.added.size() <= kFewChips &&
               std::ranges::any_of(chips.added, [&](const std::string* id) { return *id == chip; });
    };
    StripOrdering::ChipKeys keys(liveOrder_.size());
    for (const auto& [chip, key] : appKeyByChip) {
        const auto [sticky, added] = stickyAppKeys_.try_emplace(chip, key);
        if (!added && sticky->second != key)
            sticky->second = key;
        if (const auto at = liveIndex_.find(chip)) {
            keys[*at] = sticky->second;
            sweepKeys = sweepKeys || !chips.live[*at];
        } else {
            sweepKeys = sweepKeys || !isAdded(chip);
        }
    }

    // Live chips are no longer absent: those in the order by their flag, the new ones by name.
    std::erase_if(absentSince_, [&](const auto& item) {
        const auto at = liveIndex_.find(item.first);
        return at && chips.live[*at];
    });
    for (const auto* id : chips.added)
        absentSince_.erase(*id);
    for (std::size_t i = 0; i < liveOrder_.size(); ++i) {
        if (!chips.live[i])
            absentSince_.try_emplace(liveOrder_[i], now);
    }
    const auto kept = keptChips(chips, now);
    const auto held = heldIDs(liveOrder_, chips.live, kept);
    std::vector<std::string> dropped;
    for (std::size_t i = 0; i < liveOrder_.size(); ++i) {
        if (!kept[i])
            dropped.push_back(liveOrder_[i]);
    }
    // A fallback chip without a key belongs to the application its identifier names.
    const auto keyFallback = [&](std::string_view id) {
        if (const auto key = fallbackKey(id); key && !stickyAppKeys_.contains(id))
            stickyAppKeys_.emplace(std::string(id), *key);
    };
    for (const auto& id : liveIDs)
        keyFallback(id);
    for (const auto id : held)
        keyFallback(id);

    std::vector<std::pair<std::string, platform::Date>> expired;
    for (const auto& [id, since] : absentSince_) {
        if (now.timeIntervalSince(since) > kAbsenceMemory)
            expired.emplace_back(id, since);
    }
    StripOrdering::ChipKeys newKeys;
    for (const auto* id : chips.added)
        newKeys.push_back(rememberedKey(*id));
    auto result = StripOrdering::place(liveOrder_, kept, completedKeys(std::move(keys), kept), chips.added,
                                       newKeys, headPreferredKeys, keptRankByAppKey());
    std::erase_if(absentSince_,
                  [&](const auto& item) { return now.timeIntervalSince(item.second) > kAbsenceMemory; });

    auto& order = result.order;
    if (externalBlock_) {
        std::vector<std::string> block;
        for (const auto& id : order) {
            if (!WindowID::isAppLevelFallback(id) && entry(stickyAppKeys_, id) == externalBlock_->bundleID) {
                block.push_back(id);
            }
        }
        const std::string fallbackChip = std::string(WindowID::fallbackPrefix) + externalBlock_->bundleID;
        if (block.empty() && indexOf(order, fallbackChip) >= 0)
            block.push_back(fallbackChip);
        if (!block.empty()) {
            order = StripOrdering::moveChips(order, block, externalBlock_->target, externalBlock_->after);
            externalBlock_->boundIDs = std::move(block);
        }
    }

    for (const auto& [id, since] : expired) {
        const double ms = std::round(now.timeIntervalSince(since) * 1000);
        const auto at = liveIndex_.find(id);
        inventoryLog_.record(InventoryOrderMemoryDroppedPayload{id, entry(stickyAppKeys_, id),
                                                                at ? static_cast<int>(*at) : -1,
                                                                ms > 0 ? static_cast<std::int64_t>(ms) : 0},
                             now);
    }
    // Each placed chip's place among the visible ones, found in one pass rather than a search per chip.
    std::unordered_map<std::string_view, int> visibleIndexOf;
    if (!result.placements.empty()) {
        visibleIndexOf.reserve(order.size());
        for (const auto& id : order) {
            if (!held.contains(id))
                visibleIndexOf.emplace(id, static_cast<int>(visibleIndexOf.size()));
        }
    }
    for (const auto& placement : result.placements) {
        const auto found = visibleIndexOf.find(placement.chipID);
        const int visibleIndex = found == visibleIndexOf.end() ? -1 : found->second;
        inventoryLog_.record(
            InventoryOrderChipPlacedPayload{placement.chipID, entry(stickyAppKeys_, placement.chipID),
                                            visibleIndex >= 0 ? visibleIndex
                                                              : static_cast<int>(placement.index),
                                            loggedReason(placement.reason)},
            now);
    }

    const bool changed = order != liveOrder_;
    if (!changed) {
        liveOrderDidChange(liveOrder_);
    } else {
        publishLiveOrder(std::move(order));
        liveOrderDidChange(liveOrder_);
        persistLiveOrder();
    }
    const bool onlyThisChange = liveOrderChanges_ == changesAtStart + (changed ? 1 : 0);
    cleanKeysAt_ = onlyThisChange ? std::optional(liveOrderChanges_) : std::nullopt;
    // The keys of chips neither live nor in the order go. When every remembered key was of a chip of the
    // order and every given one of a live chip, those are the keys of the chips dropped from the order.
    if (!sweepKeys && onlyThisChange) {
        for (const auto& id : dropped)
            stickyAppKeys_.erase(id);
        return;
    }
    // The live chips are normally all in the order, so the live ones are only gathered when a key is not.
    std::optional<std::unordered_set<std::string_view>> live;
    std::erase_if(stickyAppKeys_, [&](const auto& item) {
        if (liveIndex_.find(item.first))
            return false;
        if (!live)
            live.emplace(liveIDs.begin(), liveIDs.end());
        return !live->contains(item.first);
    });
}

void StripOrderStore::moveChips(const std::vector<std::string>& block,
                                const std::optional<std::string>& anchor, bool after) {
    auto moved = StripOrdering::moveChips(liveOrder_, block, anchor, after);
    if (moved == liveOrder_)
        return;
    publishLiveOrder(std::move(moved));
    liveOrderDidChange(liveOrder_);
    persistLiveOrder();
}

void StripOrderStore::clearExternalBlock() {
    if (externalBlock_ && !externalBlock_->boundIDs.empty()) {
        const KeySet bound(externalBlock_->boundIDs.begin(), externalBlock_->boundIDs.end());
        auto remaining = liveOrder_;
        std::erase_if(remaining, [&](const std::string& id) { return bound.contains(id); });
        for (const auto& id : bound)
            absentSince_.erase(id);
        if (remaining != liveOrder_) {
            publishLiveOrder(std::move(remaining));
            liveOrderDidChange(liveOrder_);
            persistLiveOrder();
        }
    }
    externalBlock_.reset();
}

} // namespace wrenfold
