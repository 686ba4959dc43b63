#pragma once

#include "model/VuzeSnapshot.h"
#include "model/WindowID.h"
#include "model/WindowRecord.h"
#include "platform/Processes.h"
#include "platform/WindowNumber.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace wrenfold {

// Which window takes focus when a window is minimized or closed: the first window behind it on screen that
// the strip knows and that is neither minimized nor hidden.
struct MinimizeHandoffTarget {
    // One on-screen window of the normal layer, front to back as the window server lists them.
    struct ZOrderedWindow {
        platform::Pid pid = 0;
        platform::WindowNumber windowNumber = 0;
        bool operator==(const ZOrderedWindow&) const = default;
    };

    struct Outcome {
        enum class Kind { candidate, siblingTakesOver, noEligibleCandidate };
        Kind kind = Kind::noEligibleCandidate;
        platform::Pid pid = 0;                   // candidate only
        platform::WindowNumber windowNumber = 0; // candidate only
        std::optional<WindowID> windowID;        // candidate and siblingTakesOver

        static Outcome candidate(platform::Pid pid, platform::WindowNumber windowNumber, WindowID windowID) {
            return {Kind::candidate, pid, windowNumber, std::move(windowID)};
        }
        static Outcome siblingTakesOver(WindowID windowID) {
            return {Kind::siblingTakesOver, 0, 0, std::move(windowID)};
        }
        static Outcome noEligibleCandidate() { return {}; }

        bool operator==(const Outcome&) const = default;
    };

    static Outcome candidate(const std::vector<ZOrderedWindow>& windows, const WindowRecord& record,
                             const VuzeSnapshot::Windows& records);
};

} // namespace wrenfold
