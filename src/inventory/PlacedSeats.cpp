#include "inventory/PlacedSeats.h"

namespace wrenfold {

PlacedSeats::PlacedSeats(SharedTable<std::vector<AXWindowSnapshot>> windows, MadeFrom madeFrom,
                         SharedTable<AppEntry::Seats> seats, WindowDisplayAttribution::Table displays,
                         bool appHidden)
    : windows_(std::move(windows)), madeFrom_(std::move(madeFrom)), seats_(std::move(seats)),
      displays_(std::move(displays)), appHidden_(appHidden) {}

const AXWindowSnapshot* PlacedSeats::madeFrom(const AppEntry& entry, const WindowEntry& seat) const {
    const auto window = madeFrom_.find(seat.windowNumber);
    if (window == madeFrom_.end())
        return nullptr;
    // The stored table itself: no seat was changed since. Else this seat is compared with the one placed.
    if (entry.windowsByID.sharesWith(seats_))
        return window->second;
    const auto placed = seats_->find(seat.windowNumber);
    return placed != seats_->end() && placed->second == seat ? window->second : nullptr;
}

} // namespace wrenfold
