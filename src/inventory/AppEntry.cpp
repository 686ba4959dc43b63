#include "inventory/AppEntry.h"

namespace wrenfold {

const WindowEntry* AppEntry::seat(platform::WindowNumber number) const {
    const auto it = windowsByID->find(number);
    return it == windowsByID->end() ? nullptr : &it->second;
}

std::vector<const WindowEntry*> AppEntry::orderedSeats() const {
    std::vector<const WindowEntry*> seats;
    for (const auto number : windowOrder) {
        if (const auto* found = seat(number))
            seats.push_back(found);
    }
    return seats;
}

AppEntry::SeatFlags AppEntry::seatFlags() const {
    SeatFlags flags;
    for (const auto number : windowOrder) {
        if (const auto* found = seat(number)) {
            flags.hasAbsenceClock = flags.hasAbsenceClock || found->minAbsentSince.has_value();
            flags.hasPhantomCandidate = flags.hasPhantomCandidate || !found->everSeenVisible;
        }
    }
    return flags;
}

std::string applicationDisplayName(const platform::RunningApplication& application) {
    if (application.localizedName)
        return *application.localizedName;
    if (application.bundleIdentifier)
        return *application.bundleIdentifier;
    return std::to_string(application.pid);
}

} // namespace wrenfold
