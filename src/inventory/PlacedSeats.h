#pragma once

#include "accessibility/AXWindowSnapshot.h"
#include "inventory/AppEntry.h"
#include "model/SharedTable.h"
#include "model/WindowDisplayAttribution.h"
#include "platform/FlatMap.h"
#include "platform/WindowNumber.h"

#include <optional>
#include <utility>
#include <vector>

namespace wrenfold {

// What the last unlogged seat round placed: each seat it made from a window of its read, that read (kept, so
// the windows stay as they were), the table it stored and the inputs its displays were attributed with. A
// later round that reads a seat's window as it was, with the same displays, makes the same seat again; such a
// seat keeps its place without being made anew, so an event of a large application costs what changed.
class PlacedSeats {
public:
    // A placed seat as stored, and the window of the read it was made from.
    struct Placement {
        const AXWindowSnapshot* window = nullptr;
        const WindowEntry* seat = nullptr;
    };
    // Each number the round wrote a seat at, in the order written, with the window of `windows` the seat was
    // made from: none for a seat written otherwise. The last one written at a number counts.
    using Written = std::vector<std::pair<platform::WindowNumber, const AXWindowSnapshot*>>;

    PlacedSeats(SharedTable<std::vector<AXWindowSnapshot>> windows, Written written,
                SharedTable<AppEntry::Seats> seats, WindowDisplayAttribution::Table displays, bool appHidden);

    // Whether displays are attributed as the last round did: the same displays, the application as hidden.
    bool attributesAlike(const WindowDisplayAttribution::Table& displays, bool appHidden) const {
        return appHidden == appHidden_ && displays == displays_;
    }
    // The seat the last round placed at `number`, as `entry` holds it, when it is unchanged since.
    std::optional<Placement> placement(const AppEntry& entry, platform::WindowNumber number) const;

private:
    SharedTable<std::vector<AXWindowSnapshot>> windows_;
    // Points into seats_, which this keeps: while the entry shares it, a placed seat needs no look-up there.
    SharedTable<AppEntry::Seats> seats_;
    platform::FlatMap<platform::WindowNumber, Placement> placed_;
    WindowDisplayAttribution::Table displays_;
    bool appHidden_ = false;
};

} // namespace wrenfold
