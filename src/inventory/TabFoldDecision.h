#pragma once

#include "platform/Geometry.h"
#include "platform/Processes.h"
#include "platform/WindowNumber.h"
#include "platform/WindowServer.h"

#include <optional>
#include <span>
#include <vector>

namespace wrenfold {

// Whether a window Accessibility reports but no seat claimed is a tab of a window that already has a seat
// (and which), or gets a seat of its own. Only minimized windows ever fold. Pure.
struct TabFoldDecision {
    // A seat the current reconcile has already placed.
    struct PlacedSeat {
        platform::WindowNumber activeWindowNumber = 0;
        std::optional<platform::Rect> bounds;
        bool isMinimized = false;
        // Window numbers that backed this seat before: its former tabs.
        platform::WindowNumberSet formerWindowNumbers;
        bool operator==(const PlacedSeat&) const = default;
    };

    struct Verdict {
        enum class Kind { formerMember, knownShadow, frameMatch, sizeMatch, newSeat };
        Kind kind = Kind::newSeat;
        // The single placed seat that matched; absent when several did (and for newSeat).
        std::optional<platform::WindowNumber> owner;

        static Verdict newSeat() { return {}; }
        bool folds() const { return kind != Kind::newSeat; }
        bool operator==(const Verdict&) const = default;
    };

    // Sizes closer than this (strictly) match a minimized placed seat.
    static constexpr double kSizeTolerance = 3.0;

    // Tried in order, the first that decides wins: not minimized (new seat), a former tab, a known shadow,
    // an equal frame key, no bounds (new seat), the size of a minimized placed seat.
    struct Input {
        platform::WindowNumber windowNumber = 0;
        std::optional<platform::Rect> bounds;
        bool isMinimized = false;
        bool isOnScreen = false;
        // The window is in the application's shadow pool of background tabs.
        bool isKnownShadow = false;
        // The seats placed so far, viewed for the call.
        std::span<const PlacedSeat> placedSeats;
        platform::Pid pid = 0;
    };
    static Verdict evaluate(const Input& input);
};

} // namespace wrenfold
