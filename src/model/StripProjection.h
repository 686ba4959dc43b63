#pragma once

#include "model/SharedTable.h"
#include "model/StringKeyed.h"
#include "model/StripEntry.h"
#include "model/StripItem.h"
#include "model/StripLabelTable.h"
#include "model/StripOrdering.h"
#include "model/WindowID.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

// The model one strip surface builds each time it renders: its ordered slots, what it leaves to the drawer,
// the messaging and Trash chips and other displays' strips, and the side tables its chips, drags and
// diagnostics ask. Immutable once built; replaced on every render, by one that shares the tables it did not
// change.
struct StripProjection {
    // Bundles whose chips live in the drawer instead of on the strip.
    std::vector<std::string> drawerBundleIDs;
    // Chip identifiers absorbed into a messaging application's chip.
    std::set<std::string> messagingAbsorbedIDs;
    // Windows absorbed into the Trash chip, each under its "cgw-" window identity.
    std::set<WindowID> trashAbsorbedIDs;
    // Chip identifiers that belong to another display's strip.
    SharedTable<std::set<std::string>> otherDisplayIDs;
    // Every chip made from the inventory (without the Trash's windows), in inventory order; shared with the
    // live entries and with later projections while unchanged.
    std::vector<SharedStripItem> snapshotItems;
    SharedTable<std::set<std::string>> snapshotBundleIDs;
    // Bundles of items whose status is "hidden".
    SharedTable<std::set<std::string>> hiddenBundleIDs;
    std::vector<StripEntry> messaging;
    // Kept applications' and windows' entries in their natural order, and their ids.
    std::vector<StripEntry> liveNatural;
    SharedTable<std::vector<std::string>> liveOrderIDs;
    // The live ids in the strip order the order store foresaw for them.
    SharedTable<std::vector<std::string>> projectedLiveOrder;
    // Each live entry's application key: the grouping key of strip ordering.
    SharedTable<StripOrdering::AppKeys> appKeyByChipID;
    // Each window chip's label: its title shortened among its application's chips.
    StripLabelTable labelTitles;
    // Every slot in display order, zones joined by dividers, and one layout key per slot.
    std::vector<StripEntry> entries;
    SharedTable<std::vector<StripLayoutKey>> layoutKeys;
    std::vector<std::string> messagingIDs;
    // The strip chip whose slot is hidden because it is dragged or landing.
    std::optional<std::string> draggingID;
    // The one chip per application (outside the messaging zone) that shows its badge; hashed, as every window
    // chip's build asks it.
    SharedTable<StringKeyedMap<std::string>> badgeEntryIDByBundle;
    std::set<std::string> frontWindowChipIDs;

    bool operator==(const StripProjection&) const = default;

    // The chips of `entries` that show the application: its kept chip and its window chips, in order.
    std::vector<std::string> chipIDs(const std::string& bundleID) const;
    // Its window chips other than the application-level fallback.
    std::vector<std::string> windowChipIDs(const std::string& bundleID) const;
    // The application has a real window somewhere in the inventory, shown here or not.
    bool hasWindowItem(const std::string& bundleID) const;
    // The item of the first live entry with that id, when that entry is a window chip.
    std::optional<StripItem> liveNaturalItem(const std::string& chipID) const;
};

} // namespace wrenfold
