#pragma once

#include "inventory/WindowEntry.h"
#include "model/SharedTable.h"
#include "platform/Processes.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

// One tracked application and its seats.
struct AppEntry {
    using Seats = std::map<platform::WindowNumber, WindowEntry>;

    platform::Pid pid = 0;
    std::optional<std::string> bundleIdentifier;
    // The localized name; else the bundle identifier; else the pid in decimal.
    std::string appName;
    platform::ActivationPolicy activationPolicy = platform::ActivationPolicy::regular;
    std::optional<std::string> executablePath;
    // Shared with the copies the settled round keeps while neither changes it: change it through edit() only
    // where a seat really changes, or the copy and its check by address are lost.
    SharedTable<Seats> windowsByID;
    // Chip order; readers skip a number without an entry in windowsByID.
    std::vector<platform::WindowNumber> windowOrder;
    bool isHidden = false;
    // Listed numbers of the application that stand for no seat (tabs behind a seat).
    platform::WindowNumberSet shadowTabWindowNumbers;
    // The display of the first seat that has one; kept when none has. Where the fallback chip goes.
    std::optional<platform::InternedText> lastWindowDisplayUUID;

    bool operator==(const AppEntry&) const = default;

    // The seat of the number, none when it has none.
    const WindowEntry* seat(platform::WindowNumber number) const;
    // The seats in chip order, skipping numbers without a seat.
    std::vector<const WindowEntry*> orderedSeats() const;
    // Whether a seat has its absence clock (minAbsentSince) running, and whether one was never seen visible:
    // the polls ask both of every application they pass over, without a list of its seats.
    struct SeatFlags {
        bool hasAbsenceClock = false;
        bool hasPhantomCandidate = false;
    };
    SeatFlags seatFlags() const;
};

// The name an application is shown and logged under.
std::string applicationDisplayName(const platform::RunningApplication& application);

} // namespace wrenfold
