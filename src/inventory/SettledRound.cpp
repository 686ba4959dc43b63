#include "inventory/SettledRound.h"

#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "inventory/PreloadedRead.h"
#include "inventory/WindowMoveBookkeeping.h"
#include "platform/FlatMap.h"

#include <algorithm>
#include <ranges>
#include <utility>

namespace wrenfold {

namespace {

// Each eligible window is one seat's own and each seat has one: nothing folds, is created or is held absent.
bool seatsAreTheWindows(const AppEntry& entry, const std::vector<AXWindowSnapshot>& windows) {
    const auto& seats = *entry.windowsByID;
    if (windows.size() != seats.size() || entry.windowOrder.size() != seats.size())
        return false;
    // Sorted, each list names every seat once exactly when it reads as the table's own numbers, which a walk
    // of the table compares without a look-up of each.
    const auto namesEachSeatOnce = [&](std::vector<platform::WindowNumber> numbers) {
        std::ranges::sort(numbers);
        return std::ranges::equal(numbers, seats | std::views::keys);
    };
    std::vector<platform::WindowNumber> numbers;
    numbers.reserve(windows.size());
    for (const auto& window : windows) {
        if (!window.windowNumber)
            return false;
        numbers.push_back(*window.windowNumber);
    }
    return namesEachSeatOnce(entry.windowOrder) && namesEachSeatOnce(std::move(numbers));
}

// A hold that ends at a date would let the clock change the round's outcome.
bool holdsNoDisplayUntilADate(const AppEntry& entry) {
    return std::ranges::all_of(*entry.windowsByID, [](const auto& seat) {
        const auto& hold = seat.second.displayUUIDHoldUntil;
        return !hold || *hold == WindowMoveBookkeeping::kDistantFuture;
    });
}

} // namespace

SettledRound::SettledRound(AppEntry entry, SharedTable<std::vector<AXWindowSnapshot>> windows,
                           platform::WindowNumberSet listed, WindowDisplayAttribution::Table displays)
    : entry_(std::move(entry)), windows_(std::move(windows)), listed_(std::move(listed)),
      displays_(std::move(displays)), seated_(entry_.windowOrder.begin(), entry_.windowOrder.end()) {
    // Each number once (the round settled), in one array made at once.
    std::vector<std::pair<platform::WindowNumber, const AXWindowSnapshot*>> numbered;
    numbered.reserve(windows_->size());
    for (const auto& window : *windows_)
        numbered.emplace_back(*window.windowNumber, &window);
    const platform::FlatMap<platform::WindowNumber, const AXWindowSnapshot*> windowsByNumber(
        std::move(numbered));
    for (const auto number : entry_.windowOrder)
        seatWindows_.push_back(windowsByNumber.at(number));
    for (const auto& [number, seat] : *entry_.windowsByID)
        formers_.insert(seat.formerWindowNumbers.begin(), seat.formerWindowNumbers.end());
}

std::optional<SettledRound> SettledRound::of(const AppEntry& before, const AppEntry& after,
                                             const PreloadedRead& read,
                                             const platform::WindowNumberSet& listed,
                                             const WindowDisplayAttribution::Table& displays) {
    if (before != after || !read.absenceEvidence.empty() || !seatsAreTheWindows(after, *read.windows) ||
        !holdsNoDisplayUntilADate(after))
        return std::nullopt;
    return SettledRound(after, read.windows, listed, displays);
}

bool SettledRound::holds(const AppEntry& entry, const PreloadedRead& read,
                         const AppTrackerCGWindowSnapshot& cgSnapshot,
                         const WindowDisplayAttribution::Table& displays) const {
    // A seat keeps only the former numbers the window list still has; the entry being the settled one, so
    // are its seats' former numbers.
    const auto formersListed = [&] {
        return std::ranges::all_of(
            formers_, [&](platform::WindowNumber n) { return cgSnapshot.allWindowIDs.contains(n); });
    };
    return read.absenceEvidence.empty() && entry == entry_ && read.windows == windows_ &&
           cgSnapshot.windowIDs(entry.pid) == listed_ && displays == displays_ && formersListed();
}

} // namespace wrenfold
