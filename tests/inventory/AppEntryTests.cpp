#include "inventory/AppEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenfold::testing {
namespace {

// The flags the polls ask are those of the seats in chip order: a seat the order does not name is not one of
// them, and a number in the order without a seat is passed over.
TEST(AppEntry, SeatFlagsAreThoseOfTheSeatsInChipOrder) {
    struct Seat {
        platform::WindowNumber number;
        bool absent;
        bool seen;
    };
    struct Case {
        std::string name;
        std::vector<Seat> seats;
        std::vector<platform::WindowNumber> order;
        bool hasAbsenceClock;
        bool hasPhantomCandidate;
    };
    const std::vector<Case> cases{
        {"no seats", {}, {}, false, false},
        {"quiet seats", {{1, false, true}, {2, false, true}}, {2, 1}, false, false},
        {"one clock running", {{1, false, true}, {2, true, true}}, {1, 2}, true, false},
        {"one never seen", {{1, false, false}, {2, false, true}}, {1, 2}, false, true},
        {"both on one seat", {{1, true, false}}, {1}, true, true},
        {"flags on a seat outside the order", {{1, false, true}, {2, true, false}}, {1}, false, false},
        {"an ordered number without a seat", {{1, false, true}}, {7, 1}, false, false},
    };
    for (const auto& c : cases) {
        AppEntry entry;
        for (const auto& seat : c.seats) {
            WindowEntry window;
            window.windowNumber = seat.number;
            if (seat.absent)
                window.minAbsentSince = platform::Date{};
            window.everSeenVisible = seat.seen;
            entry.windowsByID.edit().emplace(seat.number, window);
        }
        entry.windowOrder = c.order;
        const auto flags = entry.seatFlags();
        EXPECT_EQ(flags.hasAbsenceClock, c.hasAbsenceClock) << c.name;
        EXPECT_EQ(flags.hasPhantomCandidate, c.hasPhantomCandidate) << c.name;
    }
}

} // namespace
} // namespace wrenfold::testing
