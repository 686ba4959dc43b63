#include "inventory/AppEntry.h"

namespace wrenfold {

std::vector<const WindowEntry*> AppEntry::orderedSeats() const {
    std::vector<const WindowEntry*> seats;
    for (const auto number : windowOrder) {
        if (const auto it = windowsByID->find(number); it != windowsByID->end())
            seats.push_back(&it->second);
    }
    return seats;
}

AppEntry::SeatFlags AppEntry::seatFlags() const {
    SeatFlags flags;
    for (const auto number : windowOrder) {
        if (const auto it = windowsByID->find(number); it != windowsByID->end()) {
            flags.hasAbsenceClock = flags.hasAbsenceClock || it->second.minAbsentSince.has_value();
            flags.hasPhantomCandidate = flags.hasPhantomCandidate || !it->second.everSeenVisible;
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
