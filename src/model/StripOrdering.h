#pragma once

#include "model/RawValueTable.h"
#include "platform/InternedText.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wrenfold {

// The pure list operations behind the order of the chips on the strip: placing new chips among the surviving
// ones, moving chips during drags, and choosing the part of an order worth saving. Chips are identifiers
// (a strip item's id for window chips); an application key groups the chips of one application.
class StripOrdering {
public:
    StripOrdering() = delete;

    enum class PlacementReason {
        sameAppSibling, // right after the last chip of the same application
        headPreferred,  // after the last chip of a head-preferred application, else first
        stableKeptRank, // among the kept applications' chips by its rank
        tail,           // at the end
    };

    struct Placement {
        std::string chipID;
        // Where it was inserted into the order as it stood then; later insertions before it shift it.
        std::int64_t index = 0;
        PlacementReason reason = PlacementReason::tail;
        bool operator==(const Placement&) const = default;
    };

    struct PlaceResult {
        std::vector<std::string> order;
        // One per newly placed chip, in the order they were placed.
        std::vector<Placement> placements;
    };

    // Each chip's application key: the applications' identifiers, held once per process, so a table of
    // thousands of chips repeats a pointer to a few texts rather than a string of its own for each.
    using AppKeys = std::map<std::string, platform::InternedText, std::less<>>;
    using KeptRanks = std::map<std::string, std::int64_t, std::less<>>;
    using KeySet = std::set<std::string, std::less<>>;
    // The application key of each of a list of chips, none for a chip without one.
    using ChipKeys = std::vector<std::optional<std::string_view>>;

    // Keeps the live chips of the previous order where they were (dropping the rest) and places each new live
    // chip, in live order: beside its application's last chip, else in the head region when its application
    // is head-preferred, else by its kept rank, else at the end. Chips without an application key go to the
    // end and never count as anyone's sibling, head-preferred or ranked chip.
    static PlaceResult place(const std::vector<std::string>& previousOrder,
                             const std::vector<std::string>& liveIDs, const AppKeys& appKeyByChip,
                             const KeySet& headPreferredKeys, const KeptRanks& keptRankByKey);
    // The same for a caller that already knows which chips of the previous order stay (`keep`, one flag per
    // chip) with their keys (read for the kept ones), and which chips are new, in the order they are placed.
    static PlaceResult place(const std::vector<std::string>& previousOrder, const std::vector<char>& keep,
                             const ChipKeys& keys, const std::vector<const std::string*>& newChips,
                             const ChipKeys& newKeys, const KeySet& headPreferredKeys,
                             const KeptRanks& keptRankByKey);

    // Moves the chips of `idsToMove` that are in the order, as one block in the given order, before (or
    // after) the anchor, or to the end without an anchor. An anchor inside the block or missing from the
    // order leaves the order unchanged.
    static std::vector<std::string> moveChips(const std::vector<std::string>& order,
                                              const std::vector<std::string>& idsToMove,
                                              const std::optional<std::string>& anchor, bool after);

    // Moves one chip before (or after) the target; unchanged when they are the same or either is missing.
    static std::vector<std::string> moveChip(const std::vector<std::string>& order,
                                             const std::string& idToMove, const std::string& targetID,
                                             bool after);

    // Where `chipID` stood in `earlier`, as an anchor in `order` for `moveChips`: before the first chip that
    // followed it there and is still in `order`, else after the last one before it; none when the chip was
    // not in `earlier` or none of its neighbours is left.
    static std::optional<std::pair<std::string, bool>> formerPlace(const std::vector<std::string>& earlier,
                                                                   const std::vector<std::string>& order,
                                                                   const std::string& chipID);

    // The identifiers worth saving across launches: every tab group, and the fallback chips ("app-" and a
    // key) of kept applications.
    static std::vector<std::string> persistableChipIDs(const std::vector<std::string>& order,
                                                       const KeySet& keptKeys);
};

// Encoded as its raw value, which equals the case name.
inline constexpr RawValueTable<StripOrdering::PlacementReason, 4> kPlacementReasonRawValues{
    {"sameAppSibling", "headPreferred", "stableKeptRank", "tail"}};

constexpr std::string_view rawValue(StripOrdering::PlacementReason reason) {
    return kPlacementReasonRawValues.rawValue(reason);
}

} // namespace wrenfold
