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

std::optional<std::string> entry(const StripOrdering::AppKeys& keys, const std::string& chipID) {
    const auto it = keys.find(chipID);
    return it == keys.end() ? std::nullopt : std::optional(it->second);
}

int indexOf(const std::vector<std::string>& order, const std::string& id) {
    const auto it = std::find(order.begin(), order.end(), id);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// A fallback chip without a key belongs to the application its identifier names.
void keyFallbackChips(StripOrdering::AppKeys& keys, const std::vector<std::string>& candidates) {
    for (const auto& id : candidates) {
        if (WindowID::isAppLevelFallback(id) && !keys.contains(id)) {
            keys.emplace(id, id.substr(WindowID::fallbackPrefix.size()));
        }
    }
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

std::vector<std::string> StripOrderStore::heldAbsentIDs(const KeySet& live, platform::Date now) const {
    std::vector<std::string> held;
    for (const auto& id : liveOrder_) {
        if (live.contains(id))
            continue;
        const auto since = absentSince_.find(id);
        if (since == absentSince_.end() || now.timeIntervalSince(since->second) <= kAbsenceMemory) {
            held.push_back(id);
        }
    }
    return held;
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
    const KeySet participating(ids.begin(), ids.end());
    std::vector<std::string> onStrip;
    KeySet seen;
    for (const auto& chip : order) {
        const auto app = entry(stickyAppKeys_, chip);
        if (app && participating.contains(*app) && seen.insert(*app).second)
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
    defaults_.set(kOrderKey, toArray(StripOrdering::persistableChipIDs(liveOrder_, kept)));
    defaults_.set(kBootKey, bootTime_);
}

std::vector<std::string> StripOrderStore::projectedOrder(const std::vector<std::string>& liveIDs,
                                                         const AppKeys& appKeyByChip,
                                                         const KeySet& headPreferredKeys) const {
    AppKeys keys = stickyAppKeys_;
    for (const auto& [chip, key] : appKeyByChip)
        keys.insert_or_assign(chip, key);
    const KeySet live(liveIDs.begin(), liveIDs.end());
    const auto held = heldAbsentIDs(live, clock_.now());
    auto candidates = liveIDs;
    candidates.insert(candidates.end(), held.begin(), held.end());
    keyFallbackChips(keys, candidates);
    auto placed =
        StripOrdering::place(liveOrder_, candidates, keys, headPreferredKeys, keptRankByAppKey()).order;
    // Held chips keep their slot but are never shown.
    std::erase_if(placed, [&](const std::string& id) { return !live.contains(id); });
    return placed;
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
    for (const auto& [chip, key] : appKeyByChip)
        stickyAppKeys_.insert_or_assign(chip, key);

    const KeySet live(liveIDs.begin(), liveIDs.end());
    for (const auto& id : liveIDs)
        absentSince_.erase(id);
    for (const auto& id : liveOrder_) {
        if (!live.contains(id))
            absentSince_.try_emplace(id, now);
    }
    const auto held = heldAbsentIDs(live, now);
    auto candidates = liveIDs;
    candidates.insert(candidates.end(), held.begin(), held.end());
    keyFallbackChips(stickyAppKeys_, candidates);

    std::vector<std::pair<std::string, platform::Date>> expired;
    for (const auto& [id, since] : absentSince_) {
        if (now.timeIntervalSince(since) > kAbsenceMemory)
            expired.emplace_back(id, since);
    }
    auto result =
        StripOrdering::place(liveOrder_, candidates, stickyAppKeys_, headPreferredKeys, keptRankByAppKey());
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
        inventoryLog_.record(InventoryOrderMemoryDroppedPayload{id, entry(stickyAppKeys_, id),
                                                                indexOf(liveOrder_, id),
                                                                ms > 0 ? static_cast<std::int64_t>(ms) : 0},
                             now);
    }
    // Each placed chip's place among the visible ones, found in one pass rather than a search per chip.
    std::unordered_map<std::string_view, int> visibleIndexOf;
    if (!result.placements.empty()) {
        for (const auto& id : order) {
            if (live.contains(id))
                visibleIndexOf.emplace(id, static_cast<int>(visibleIndexOf.size()));
        }
    }
    for (const auto& placement : result.placements) {
        if (!live.contains(placement.chipID))
            continue;
        const auto found = visibleIndexOf.find(placement.chipID);
        const int visibleIndex = found == visibleIndexOf.end() ? -1 : found->second;
        inventoryLog_.record(
            InventoryOrderChipPlacedPayload{placement.chipID, entry(stickyAppKeys_, placement.chipID),
                                            visibleIndex >= 0 ? visibleIndex
                                                              : static_cast<int>(placement.index),
                                            loggedReason(placement.reason)},
            now);
    }

    if (order == liveOrder_) {
        liveOrderDidChange(liveOrder_);
    } else {
        publishLiveOrder(std::move(order));
        liveOrderDidChange(liveOrder_);
        persistLiveOrder();
    }
    const std::unordered_set<std::string_view> ordered(liveOrder_.begin(), liveOrder_.end());
    std::erase_if(stickyAppKeys_, [&](const auto& item) {
        return !live.contains(item.first) && !ordered.contains(item.first);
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
