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

    struct Input {
        bool everSeenVisible = false;
        // The window server still lists the window.
        bool cgListed = false;
        bool hasEligibleWindows = false;
        long long axPresentSiblingCount = 0;
        platform::TimeInterval absentFor = 0;
        platform::TimeInterval grace = kGrace;
    };

    // Every reason is collected; the seat is released only when none holds: never seen visible, absent for
    // at least `grace`, still listed, the application shows an eligible window and another of its seats is
    // present in Accessibility.
    static Result evaluate(const Input& input);
};

} // namespace wrenfold
