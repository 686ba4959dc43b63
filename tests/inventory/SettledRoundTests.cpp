#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "inventory/PreloadedRead.h"
#include "inventory/SettledRound.h"
#include "inventory/WindowMoveBookkeeping.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wrenfold {
namespace {

constexpr platform::Pid kPid = 42;

// Two seats, each on its own eligible window, both listed; one keeps a folded tab's number.
struct Inputs {
    AppEntry entry;
    PreloadedRead read;
    AppTrackerCGWindowSnapshot cgSnapshot;
    WindowDisplayAttribution::Table displays{{{"left", {0, 0, 1000, 1000}, {0, 25, 1000, 975}}}, "left"};

    Inputs() {
        entry.pid = kPid;
        for (const platform::WindowNumber number : {11u, 12u}) {
            const platform::Rect frame(10.0 * number, 40, 300, 200);
            WindowEntry seat;
            seat.windowNumber = number;
            seat.token = "tabgrp-42-s" + std::to_string(number);
            seat.title = "Window " + std::to_string(number);
            seat.bounds = frame;
            seat.displayUUID = "left";
            entry.windowsByID.edit().emplace(number, seat);
            entry.windowOrder.push_back(number);

            AXWindowSnapshot window;
            window.pid = kPid;
            window.windowNumber = number;
            window.titleRead = AXWindowTitleRead::value(seat.title);
            window.bounds = frame;
            window.element = platform::AXElement(kPid, platform::AXElement::Kind::window, number);
            read.windows.edit().push_back(window);
        }
        entry.windowsByID.edit().at(12).formerWindowNumbers = {13};
        cgSnapshot.allWindowIDs = {11, 12, 13, 99};
        cgSnapshot.windowIDsByPID[kPid] = {11, 12, 13};
    }
    std::optional<SettledRound> settle() const {
        return SettledRound::of(entry, entry, read, cgSnapshot.windowIDs(kPid), displays);
    }
};

struct RoundCase {
    std::string name;
    std::function<void(Inputs&)> change;
};

Inputs changed(const RoundCase& change) {
    Inputs in;
    change.change(in);
    return in;
}

TEST(SettledRoundTest, SettlesOnlyWhenEverySeatKeepsItsOwnWindowAndNoClockCanChangeTheOutcome) {
    Inputs steady;
    ASSERT_TRUE(steady.settle());
    // A hold that never ends is no clock.
    steady.entry.windowsByID.edit().at(11).displayUUIDHoldUntil = WindowMoveBookkeeping::kDistantFuture;
    EXPECT_TRUE(steady.settle());

    const std::vector<RoundCase> unsettled{
        {"an eligible window without a seat",
         [](Inputs& in) {
             in.read.windows.edit().push_back(in.read.windows.edit().back());
             in.read.windows.edit().back().windowNumber = 14;
         }},
        {"a seat without its window", [](Inputs& in) { in.read.windows.edit().pop_back(); }},
        {"a window without a number", [](Inputs& in) { in.read.windows.edit().back().windowNumber.reset(); }},
        {"one window read twice", [](Inputs& in) { in.read.windows.edit().back().windowNumber = 11; }},
        {"a number in the order twice", [](Inputs& in) { in.entry.windowOrder.back() = 11; }},
        {"a display hold that ends",
         [](Inputs& in) { in.entry.windowsByID.edit().at(12).displayUUIDHoldUntil = platform::Date(1000); }},
        {"absence evidence",
         [](Inputs& in) { in.read.absenceEvidence.emplace(12, AbsentSeatProbeEvidence{}); }},
    };
    for (const auto& change : unsettled) {
        SCOPED_TRACE(change.name);
        EXPECT_FALSE(changed(change).settle());
    }
    // A round that changed its entry did not settle.
    Inputs before;
    Inputs after;
    after.entry.windowsByID.edit().at(11).title = "Renamed";
    EXPECT_FALSE(SettledRound::of(before.entry, after.entry, after.read, after.cgSnapshot.windowIDs(kPid),
                                  after.displays));
}

TEST(SettledRoundTest, HoldsForTheSameInputsAndForNoChangeOfThem) {
    const Inputs steady;
    const auto settled = steady.settle();
    ASSERT_TRUE(settled);
    EXPECT_TRUE(settled->holds(steady.entry, steady.read, steady.cgSnapshot, steady.displays));
    // Windows of other processes are not its inputs.
    Inputs others;
    others.cgSnapshot.allWindowIDs.insert(100);
    others.cgSnapshot.windowIDsByPID[7] = {100};
    EXPECT_TRUE(settled->holds(others.entry, others.read, others.cgSnapshot, others.displays));

    const std::vector<RoundCase> changes{
        {"a title read",
         [](Inputs& in) { in.read.windows.edit()[0].titleRead = AXWindowTitleRead::value("New"); }},
        {"a title that could not be read",
         [](Inputs& in) {
             in.read.windows.edit()[0].titleRead =
                 AXWindowTitleRead::unread(platform::AXError::cannotComplete);
         }},
        {"a frame", [](Inputs& in) { in.read.windows.edit()[1].bounds = platform::Rect(0, 0, 10, 10); }},
        {"a minimize", [](Inputs& in) { in.read.windows.edit()[1].isMinimized = true; }},
        {"the focused window", [](Inputs& in) { in.read.windows.edit()[0].isFocusedWindow = true; }},
        {"a window opened",
         [](Inputs& in) {
             in.read.windows.edit().push_back(in.read.windows.edit().back());
             in.read.windows.edit().back().windowNumber = 14;
         }},
        {"a window closed", [](Inputs& in) { in.read.windows.edit().pop_back(); }},
        {"the application's listed windows",
         [](Inputs& in) { in.cgSnapshot.windowIDsByPID[kPid].insert(14); }},
        {"a former number gone from the list", [](Inputs& in) { in.cgSnapshot.allWindowIDs.erase(13); }},
        {"the displays", [](Inputs& in) { in.displays.primaryUUID = "right"; }},
        {"the seats", [](Inputs& in) { in.entry.isHidden = true; }},
        {"absence evidence",
         [](Inputs& in) { in.read.absenceEvidence.emplace(12, AbsentSeatProbeEvidence{}); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        const auto in = changed(change);
        EXPECT_FALSE(settled->holds(in.entry, in.read, in.cgSnapshot, in.displays));
    }
}

// The tracker's entry shares its seats with the settled round while neither changes them. A seat changed
// through the entry is the entry's own: the round keeps the seats it settled on and no longer holds for it.
TEST(SettledRoundTest, SharesTheEntrysSeatsUntilTheEntryChangesOne) {
    const Inputs steady;
    const auto settled = steady.settle();
    ASSERT_TRUE(settled);
    using Seats = AppEntry::Seats;
    const std::vector<std::pair<std::string, std::function<void(Seats&)>>> edits{
        {"a title", [](Seats& seats) { seats.at(11).title = "Renamed"; }},
        {"a minimize", [](Seats& seats) { seats.at(11).isMinimized = true; }},
        {"the focus", [](Seats& seats) { seats.at(12).isFocused = true; }},
        {"a display", [](Seats& seats) { seats.at(12).displayUUID = "right"; }},
        {"a display hold",
         [](Seats& seats) { seats.at(12).displayUUIDHoldUntil = WindowMoveBookkeeping::kDistantFuture; }},
        {"a former number forgotten", [](Seats& seats) { seats.at(12).formerWindowNumbers.clear(); }},
        {"a former number taken", [](Seats& seats) { seats.at(11).formerWindowNumbers.insert(99); }},
        {"an absence probe", [](Seats& seats) { seats.at(11).absentProbe = AbsentSeatProbeState{}; }},
        {"a seat gone", [](Seats& seats) { seats.erase(12); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        auto entry = steady.entry;
        EXPECT_TRUE(settled->sharesSeatsWith(entry));
        edit(entry.windowsByID.edit());
        EXPECT_FALSE(settled->sharesSeatsWith(entry));
        EXPECT_FALSE(settled->holds(entry, steady.read, steady.cgSnapshot, steady.displays));
        EXPECT_TRUE(settled->sharesSeatsWith(steady.entry));
        EXPECT_TRUE(settled->holds(steady.entry, steady.read, steady.cgSnapshot, steady.displays));
    }
}

} // namespace
} // namespace wrenfold
