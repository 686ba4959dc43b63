#pragma once

#include "platform/Geometry.h"
#include "platform/Processes.h"
#include "platform/WindowServer.h"

#include <optional>
#include <vector>

namespace wrenfold {

// Whether a seat whose window the window server lists off screen, while Accessibility no longer reports it,
// became a background tab of another window of its application. Pure.
struct TabMergeDecision {
    // Another seat of the application whose window the current Accessibility read reported.
    struct AXPresentSeat {
        platform::WindowNumber activeWindowNumber = 0;
        std::optional<platform::Rect> bounds;
        bool isMinimized = false;
        bool operator==(const AXPresentSeat&) const = default;
    };

    struct Verdict {
        enum class Kind { merge, keep };
        Kind kind = Kind::keep;
        // The single seat the window merged into; absent when several matched.
        std::optional<platform::WindowNumber> owner;

        static Verdict merge(std::optional<platform::WindowNumber> owner) { return {Kind::merge, owner}; }
        static Verdict keep() { return {}; }
        bool operator==(const Verdict&) const = default;
    };

    // An on-screen window is kept. Otherwise the window's frame (the window server's, else the seat's stored
    // one) is compared by frame key with the present seats that are not minimized.
    struct Input {
        bool isOnScreen = false;
        std::optional<platform::Rect> cgBounds;
        // The frame the seat stored.
        std::optional<platform::Rect> seatBounds;
        std::vector<AXPresentSeat> axPresentSeats;
        platform::Pid pid = 0;
    };
    static Verdict evaluate(const Input& input);
};

} // namespace wrenfold
