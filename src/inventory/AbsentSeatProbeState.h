#pragma once

#include "platform/WindowServer.h"
#include <cstdint>
#include <optional>

namespace wrenfold {

// The absence probe of a seat whose window the window server lists but Accessibility no longer reports.
struct AbsentSeatProbeState {
    // The first probe that found the window's element dead and the window on no other Space.
    struct FirstHiddenMark {
        double uptime = 0;
        platform::WindowNumber windowNumber = 0;
        std::uint64_t instanceID = 0; // the subscription instance of the probed element

        bool operator==(const FirstHiddenMark&) const = default;
    };

    double nextProbeUptime = 0;
    int probeCount = 0;
    std::optional<FirstHiddenMark> firstHidden;

    bool operator==(const AbsentSeatProbeState&) const = default;
};

} // namespace wrenfold
