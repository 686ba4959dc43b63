#include "model/StripOrdering.h"

#include "model/WindowID.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace wrenfold {

namespace {

using Order = std::vector<std::string>;

// Insertion into the order being built, recording the placement. The order is a linked list of the chips,
// which stay where the caller holds them, and every application is resolved once, so placing a chip costs a
// lookup rather than a walk of the order; only a kept rank still walks it, once per newly seen ranked
// application.
class Placer {
public:
    Placer(const Order& previous, const std::vector<char>& keep, const StripOrdering::ChipKeys& keys,
           std::size_t newCount, const StripOrdering::KeySet& headPreferredKeys,
           const StripOrdering::KeptRanks& ranks)
        : headPreferred_(headPreferredKeys), ranks_(ranks) {
        nodes_.reserve(previous.size() + newCount + 1);
        nodes_.push_back({}); // the sentinel: its `next` is the first chip, its `prev` the last
        for (std::size_t i = 0; i < previous.size(); ++i) {
            if (!keep[i])
                continue;
            const auto node = makeNode(previous[i], keys[i]);
            link(node, nodes_[kSentinel].prev);
            if (const int key = nodes_[node].key; key >= 0)
                lastOfKey_[static_cast<std::size_t>(key)] = node;
            if (headPreferred(node))
                lastHeadPreferred_ = node;
        }
        keptCount_ = nodes_.size() - 1;
    }

    void place(const std::string& chipID, std::optional<std::string_view> appKey) {
        using Reason = StripOrdering::PlacementReason;
        const auto node = makeNode(chipID, appKey);
        const int key = nodes_[node].key;
        const auto last = nodes_[kSentinel].prev;
        if (key < 0) {
            insert(node, last, Reason::tail);
        } else if (const auto sibling = lastOfKey_[static_cast<std::size_t>(key)]; sibling != kNone) {
            insert(node, sibling, Reason::sameAppSibling);
        } else if (headPreferred(node)) {
            insert(node, lastHeadPreferred_, Reason::headPreferred);
        } else if (const auto& rank = keys_[static_cast<std::size_t>(key)].rank) {
            insert(node, rankedPredecessor(*rank), Reason::stableKeptRank);
        } else {
            insert(node, last, Reason::tail);
        }
    }

    StripOrdering::PlaceResult result() && {
        StripOrdering::PlaceResult result;
        std::vector<std::size_t> position(nodes_.size());
        result.order.reserve(nodes_.size() - 1);
        for (auto node = nodes_[kSentinel].next; node != kSentinel; node = nodes_[node].next) {
            position[node] = result.order.size();
            result.order.push_back(*nodes_[node].chipID);
        }
        // A placement's index is where it went in the order as it stood then: the chips already there that
        // end up before it, counted over final positions.
        std::vector<std::size_t> counts(result.order.size() + 1, 0);
        const auto add = [&](std::size_t at) {
            for (auto i = at + 1; i < counts.size(); i += i & (~i + 1))
                ++counts[i];
        };
        const auto countBefore = [&](std::size_t at) {
            std::size_t total = 0;
            for (auto i = at; i > 0; i -= i & (~i + 1))
                total += counts[i];
            return total;
        };
        for (std::size_t node = 1; node <= keptCount_; ++node)
            add(position[node]);
        result.placements.reserve(insertions_.size());
        for (const auto& [node, reason] : insertions_) {
            const auto at = position[node];
            result.placements.push_back(
                {result.order[at], static_cast<std::int64_t>(countBefore(at)), reason});
            add(at);
        }
        return result;
    }

private:
    static constexpr std::size_t kSentinel = 0;
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    struct Node {
        const std::string* chipID = nullptr;
        // The application's number in this placement, -1 for none.
        int key = -1;
        std::size_t prev = kSentinel;
        std::size_t next = kSentinel;
    };

    struct Key {
        bool headPreferred = false;
        std::optional<std::int64_t> rank;
    };

    std::size_t makeNode(const std::string& chipID, std::optional<std::string_view> key) {
        Node node{.chipID = &chipID};
        if (key) {
            const auto [number, added] = keyNumbers_.try_emplace(*key, static_cast<int>(keys_.size()));
            if (added) {
                const auto rank = ranks_.find(*key);
                keys_.push_back({headPreferred_.contains(*key),
                                 rank == ranks_.end() ? std::nullopt : std::optional(rank->second)});
                lastOfKey_.push_back(kNone);
            }
            node.key = number->second;
        }
        nodes_.push_back(node);
        return nodes_.size() - 1;
    }

    bool headPreferred(std::size_t node) const {
        const int key = nodes_[node].key;
        return key >= 0 && keys_[static_cast<std::size_t>(key)].headPreferred;
    }

    const std::optional<std::int64_t>& rank(std::size_t node) const {
        static const std::optional<std::int64_t> none;
        const int key = nodes_[node].key;
        return key >= 0 ? keys_[static_cast<std::size_t>(key)].rank : none;
    }

    void link(std::size_t node, std::size_t after) {
        const auto before = nodes_[after].next;
        nodes_[node].prev = after;
        nodes_[node].next = before;
        nodes_[after].next = node;
        nodes_[before].prev = node;
    }

    // The chip is the last of its application (it went right after the former last, or is its first), and
    // the last head-preferred one when it follows the former last or is the first.
    void noteLinked(std::size_t node) {
        if (const int key = nodes_[node].key; key >= 0)
            lastOfKey_[static_cast<std::size_t>(key)] = node;
        if (headPreferred(node) &&
            (lastHeadPreferred_ == kSentinel || nodes_[node].prev == lastHeadPreferred_))
            lastHeadPreferred_ = node;
    }

    // After the last chip ranked at or below `rank`; else before the first ranked chip; else after the
    // last head-preferred chip.
    std::size_t rankedPredecessor(std::int64_t target) const {
        for (auto node = nodes_[kSentinel].prev; node != kSentinel; node = nodes_[node].prev) {
            if (const auto& ranked = rank(node); ranked && *ranked <= target)
                return node;
        }
        for (auto node = nodes_[kSentinel].next; node != kSentinel; node = nodes_[node].next) {
            if (rank(node))
                return nodes_[node].prev;
        }
        return lastHeadPreferred_;
    }

    void insert(std::size_t node, std::size_t after, StripOrdering::PlacementReason reason) {
        link(node, after);
        noteLinked(node);
        insertions_.emplace_back(node, reason);
    }

    const StripOrdering::KeySet& headPreferred_;
    const StripOrdering::KeptRanks& ranks_;
    std::vector<Node> nodes_;
    std::size_t keptCount_ = 0;
    std::unordered_map<std::string_view, int> keyNumbers_;
    std::vector<Key> keys_;
    std::vector<std::size_t> lastOfKey_;
    std::size_t lastHeadPreferred_ = kSentinel;
    std::vector<std::pair<std::size_t, StripOrdering::PlacementReason>> insertions_;
};

bool contains(const Order& order, const std::string& id) {
    return std::find(order.begin(), order.end(), id) != order.end();
}

} // namespace

StripOrdering::PlaceResult StripOrdering::place(const Order& previousOrder, const Order& liveIDs,
                                                const AppKeys& appKeyByChip, const KeySet& headPreferredKeys,
                                                const KeptRanks& keptRankByKey) {
    const auto keyOf = [&](const std::string& chipID) -> std::optional<std::string_view> {
        const auto key = appKeyByChip.find(chipID);
        return key == appKeyByChip.end() ? std::nullopt : std::optional<std::string_view>(key->second);
    };
    const std::unordered_set<std::string_view> live(liveIDs.begin(), liveIDs.end());
    const std::unordered_set<std::string_view> previous(previousOrder.begin(), previousOrder.end());
    std::vector<char> keep(previousOrder.size());
    ChipKeys keys(previousOrder.size());
    for (std::size_t i = 0; i < previousOrder.size(); ++i) {
        keep[i] = live.contains(previousOrder[i]);
        if (keep[i])
            keys[i] = keyOf(previousOrder[i]);
    }
    std::vector<const std::string*> newChips;
    ChipKeys newKeys;
    for (const std::string& id : liveIDs) {
        if (!previous.contains(id)) {
            newChips.push_back(&id);
            newKeys.push_back(keyOf(id));
        }
    }
    return place(previousOrder, keep, keys, newChips, newKeys, headPreferredKeys, keptRankByKey);
}

StripOrdering::PlaceResult StripOrdering::place(const Order& previousOrder, const std::vector<char>& keep,
                                                const ChipKeys& keys,
                                                const std::vector<const std::string*>& newChips,
                                                const ChipKeys& newKeys, const KeySet& headPreferredKeys,
                                                const KeptRanks& keptRankByKey) {
    Placer placer(previousOrder, keep, keys, newChips.size(), headPreferredKeys, keptRankByKey);
    for (std::size_t i = 0; i < newChips.size(); ++i)
        placer.place(*newChips[i], newKeys[i]);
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

std::optional<std::pair<std::string, bool>>
StripOrdering::formerPlace(const Order& earlier, const Order& order, const std::string& chipID) {
    const auto at = std::find(earlier.begin(), earlier.end(), chipID);
    if (at == earlier.end()) {
        return std::nullopt;
    }
    const std::unordered_set<std::string_view> present(order.begin(), order.end());
    const auto left = [&](const std::string& id) { return id != chipID && present.contains(id); };
    if (const auto next = std::find_if(at + 1, earlier.end(), left); next != earlier.end()) {
        return std::pair(*next, false);
    }
    const auto before = std::make_reverse_iterator(at);
    if (const auto previous = std::find_if(before, earlier.rend(), left); previous != earlier.rend()) {
        return std::pair(*previous, true);
    }
    return std::nullopt;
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
