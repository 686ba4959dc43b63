#pragma once

#include "diagnostics/InventoryLogVocabulary.h"
#include "platform/Time.h"

#include <set>

namespace wrenfold {

// Whether a seat whose window Accessibility no longer reports, though the window server still may, can be
// released now, or why it is held. Pure.
struct PhantomSeatDecision {
    using HoldReason = PhantomSeatHoldReason;

    // How long a minimized or hidden seat may be absent from Accessibility before it may be released; the
    // held-phantom log uses the same figure as its threshold.
    static constexpr platform::TimeInterval kGrace = 10.0;

    struct Result {
        bool release = false;
        std::set<HoldReason> holdReasons;
        bool operator==(const Result&) const = default;
    };

    // Every reason is collected; the seat is released only when none holds: never seen visible, absent for
    // at least `grace`, still listed, the application shows an eligible window and another of its seats is
    // present in Accessibility.
    static Result evaluate(bool everSeenVisible, bool cgListed, bool hasEligibleWindows,
                           long long axPresentSiblingCount, platform::TimeInterval absentFor,
                           platform::TimeInterval grace);
};

} // namespace wrenfold
