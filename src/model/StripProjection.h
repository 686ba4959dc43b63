#pragma once

#include "model/StripItem.h"
#include "model/WindowID.h"

#include <set>
#include <string>
#include <vector>

namespace wrenfold {

// The model one strip surface builds each time it renders: what it shows and what it leaves to the drawer,
// the messaging and Trash chips and other displays' strips.
struct StripProjection {
    // Bundles whose chips live in the drawer instead of on the strip.
    std::vector<std::string> drawerBundleIDs;
    // Chip identifiers absorbed into a messaging application's chip.
    std::set<std::string> messagingAbsorbedIDs;
    // Windows absorbed into the Trash chip, each under its "cgw-" window identity.
    std::set<WindowID> trashAbsorbedIDs;
    // Chip identifiers that belong to another display's strip.
    std::set<std::string> otherDisplayIDs;
    // The window chips.
    std::vector<StripItem> snapshotItems;

    bool operator==(const StripProjection&) const = default;
};

} // namespace wrenfold
