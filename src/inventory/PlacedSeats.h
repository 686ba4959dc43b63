#pragma once

#include "accessibility/AXWindowSnapshot.h"
#include "inventory/AppEntry.h"
#include "model/SharedTable.h"
#include "model/WindowDisplayAttribution.h"
#include "platform/WindowNumber.h"

#include <unordered_map>
#include <vector>

namespace wrenfold {

// What the last unlogged seat round placed: each seat it made from a window of its read, that read (kept, so
// the windows stay as they were), the table it stored and the inputs its displays were attributed with. A
// later round that reads a seat's window as it was, with the same displays, makes the same seat again; such a
// seat keeps its place without being made anew, so an event of a large application costs what changed.
class PlacedSeats {
public:
    using MadeFrom = std::unordered_map<platform::WindowNumber, const AXWindowSnapshot*>;

    // `madeFrom`: each placed seat's number and the window of `windows` it was made from.
    PlacedSeats(SharedTable<std::vector<AXWindowSnapshot>> windows, MadeFrom madeFrom,
                SharedTable<AppEntry::Seats> seats, WindowDisplayAttribution::Table displays, bool appHidden);

    // Whether displays are attributed as the last round did: the same displays, the application as hidden.
    bool attributesAlike(const WindowDisplayAttribution::Table& displays, bool appHidden) const {
        return appHidden == appHidden_ && displays == displays_;
    }
    // The window the last round made `seat` from, when `seat` (one of `entry`'s) is the very seat it placed,
    // unchanged since; nothing otherwise.
    const AXWindowSnapshot* madeFrom(const AppEntry& entry, const WindowEntry& seat) const;

private:
    SharedTable<std::vector<AXWindowSnapshot>> windows_;
    MadeFrom madeFrom_;
    SharedTable<AppEntry::Seats> seats_;
    WindowDisplayAttribution::Table displays_;
    bool appHidden_ = false;
};

} // namespace wrenfold
