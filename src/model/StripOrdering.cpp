#include "model/StripOrdering.h"

#include "model/WindowID.h"

#include <algorithm>

namespace wrenfold {

namespace {

using Order = std::vector<std::string>;

// Insertion into the order being built, recording the placement.
class Placer {
public:
    Placer(Order order, const StripOrdering::AppKeys& appKeys, const StripOrdering::KeySet& headPreferred,
           const StripOrdering::KeptRanks& ranks)
        : order_(std::move(order)), appKeys_(appKeys), headPreferred_(headPreferred), ranks_(ranks) {}

    void place(const std::string& chipID) {
        using Reason = StripOrdering::PlacementReason;
        const std::optional<std::string> key = keyOf(chipID);
        if (!key) {
            insert(chipID, order_.size(), Reason::tail);
        } else if (const auto sibling = lastWhere([&](const auto& k) { return k == *key; })) {
            insert(chipID, *sibling + 1, Reason::sameAppSibling);
        } else if (headPreferred_.contains(*key)) {
            insert(chipID, afterLastHeadPreferred(), Reason::headPreferred);
        } else if (const auto rank = ranks_.find(*key); rank != ranks_.end()) {
            insert(chipID, rankedPosition(rank->second), Reason::stableKeptRank);
        } else {
            insert(chipID, order_.size(), Reason::tail);
        }
    }

    StripOrdering::PlaceResult result() && { return {std::move(order_), std::move(placements_)}; }

private:
    std::optional<std::string> keyOf(const std::string& chipID) const {
        const auto it = appKeys_.find(chipID);
        return it == appKeys_.end() ? std::nullopt : std::optional(it->second);
    }

    std::optional<std::int64_t> rankOf(const std::string& chipID) const {
        const std::optional<std::string> key = keyOf(chipID);
        if (!key) {
            return std::nullopt;
        }
        const auto it = ranks_.find(*key);
        return it == ranks_.end() ? std::nullopt : std::optional(it->second);
    }

    // The index of the last chip with an application key that satisfies `matches`.
    template <class Predicate> std::optional<std::size_t> lastWhere(Predicate matches) const {
        for (std::size_t i = order_.size(); i-- > 0;) {
            if (const std::optional<std::string> key = keyOf(order_[i]); key && matches(*key)) {
                return i;
            }
        }
        return std::nullopt;
    }

    std::size_t afterLastHeadPreferred() const {
        const auto last = lastWhere([&](const auto& key) { return headPreferred_.contains(key); });
        return last ? *last + 1 : 0;
    }

    std::size_t rankedPosition(std::int64_t rank) const {
        for (std::size_t i = order_.size(); i-- > 0;) {
            if (const auto other = rankOf(order_[i]); other && *other <= rank) {
                return i + 1;
            }
        }
        const auto firstRanked =
            std::find_if(order_.begin(), order_.end(), [&](const std::string& chip) { return rankOf(chip); });
        if (firstRanked != order_.end()) {
            return static_cast<std::size_t>(firstRanked - order_.begin());
        }
        return afterLastHeadPreferred();
    }

    void insert(const std::string& chipID, std::size_t index, StripOrdering::PlacementReason reason) {
        order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(index), chipID);
        placements_.push_back({chipID, static_cast<std::int64_t>(index), reason});
    }

    Order order_;
    std::vector<StripOrdering::Placement> placements_;
    const StripOrdering::AppKeys& appKeys_;
    const StripOrdering::KeySet& headPreferred_;
    const StripOrdering::KeptRanks& ranks_;
};

bool contains(const Order& order, const std::string& id) {
    return std::find(order.begin(), order.end(), id) != order.end();
}

} // namespace

StripOrdering::PlaceResult StripOrdering::place(const Order& previousOrder, const Order& liveIDs,
                                                const AppKeys& appKeyByChip, const KeySet& headPreferredKeys,
                                                const KeptRanks& keptRankByKey) {
    const KeySet live(liveIDs.begin(), liveIDs.end());
    const KeySet previous(previousOrder.begin(), previousOrder.end());
    Order kept;
    std::copy_if(previousOrder.begin(), previousOrder.end(), std::back_inserter(kept),
                 [&](const std::string& id) { return live.contains(id); });

    Placer placer(std::move(kept), appKeyByChip, headPreferredKeys, keptRankByKey);
    for (const std::string& id : liveIDs) {
        if (!previous.contains(id)) {
            placer.place(id);
        }
    }
    return std::move(placer).result();
}

Order StripOrdering::moveChips(const Order& order, const Order& idsToMove,
                               const std::optional<std::string>& anchor, bool after) {
    Order block;
    std::copy_if(idsToMove.begin(), idsToMove.end(), std::back_inserter(block),
                 [&](const std::string& id) { return contains(order, id); });
    if (block.empty()) {
        return order;
    }
    Order rest;
    std::copy_if(order.begin(), order.end(), std::back_inserter(rest),
                 [&](const std::string& id) { return !contains(idsToMove, id); });
    if (!anchor) {
        rest.insert(rest.end(), block.begin(), block.end());
        return rest;
    }
    if (contains(idsToMove, *anchor)) {
        return order;
    }
    const auto at = std::find(rest.begin(), rest.end(), *anchor);
    if (at == rest.end()) {
        return order;
    }
    rest.insert(after ? at + 1 : at, block.begin(), block.end());
    return rest;
}

Order StripOrdering::moveChip(const Order& order, const std::string& idToMove, const std::string& targetID,
                              bool after) {
    if (idToMove == targetID || !contains(order, idToMove) || !contains(order, targetID)) {
        return order;
    }
    Order rest;
    std::copy_if(order.begin(), order.end(), std::back_inserter(rest),
                 [&](const std::string& id) { return id != idToMove; });
    const auto at = std::find(rest.begin(), rest.end(), targetID);
    rest.insert(after ? at + 1 : at, idToMove);
    return rest;
}

Order StripOrdering::persistableChipIDs(const Order& order, const KeySet& keptKeys) {
    Order persistable;
    std::copy_if(order.begin(), order.end(), std::back_inserter(persistable), [&](const std::string& id) {
        if (WindowID::isTabGroup(id)) {
            return true;
        }
        return WindowID::isAppLevelFallback(id) &&
               keptKeys.contains(id.substr(WindowID::fallbackPrefix.size()));
    });
    return persistable;
}

} // namespace wrenfold
