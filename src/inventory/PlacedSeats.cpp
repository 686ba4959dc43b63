#include "inventory/PlacedSeats.h"

namespace wrenfold {

PlacedSeats::PlacedSeats(SharedTable<std::vector<AXWindowSnapshot>> windows, Written written,
                         SharedTable<AppEntry::Seats> seats, WindowDisplayAttribution::Table displays,
                         bool appHidden)
    : windows_(std::move(windows)), seats_(std::move(seats)), displays_(std::move(displays)),
      appHidden_(appHidden) {
    const platform::FlatMap<platform::WindowNumber, const AXWindowSnapshot*> madeFrom(std::move(written));
    // Both in number order: one walk of each pairs a placed number with its stored seat.
    std::vector<std::pair<platform::WindowNumber, Placement>> placed;
    auto seat = seats_->begin();
    for (const auto& [number, window] : madeFrom) {
        while (seat != seats_->end() && seat->first < number)
            ++seat;
        if (window && seat != seats_->end() && seat->first == number)
            placed.emplace_back(number, Placement{window, &seat->second});
    }
    placed_.assignSorted(placed);
}

std::optional<PlacedSeats::Placement> PlacedSeats::placement(const AppEntry& entry,
                                                             platform::WindowNumber number) const {
    const auto found = placed_.find(number);
    if (found == placed_.end())
        return std::nullopt;
    // The stored table itself: no seat was changed since. Else the entry's seat is compared with the one
    // placed.
    if (entry.windowsByID.sharesWith(seats_))
        return found->second;
    const auto* seat = entry.seat(number);
    if (!seat || *seat != *found->second.seat)
        return std::nullopt;
    return Placement{found->second.window, seat};
}

} // namespace wrenfold
