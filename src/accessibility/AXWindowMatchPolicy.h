#pragma once

#include "accessibility/AXWindowSnapshot.h"
#include "platform/Geometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

// Finds a window again by its title and frame when its window number no longer leads to it.
struct AXWindowMatchPolicy {
    struct Candidate {
        std::optional<std::string> title;
        std::optional<platform::Rect> bounds;
        bool operator==(const Candidate&) const = default;
    };

    // The one candidate with the lowest score: 0 for the same title (ignoring case and surrounding blanks),
    // 25 when one title contains the other, plus the frame's whole-point distance (each value within 24
    // points). A candidate that fails a given title or frame is dropped; a tie for the lowest score gives no
    // match.
    static std::optional<std::size_t> bestMatchIndex(const std::optional<std::string>& title,
                                                     const std::optional<platform::Rect>& bounds,
                                                     const std::vector<Candidate>& candidates);
    // The same over windows as read: a window's title counts only when it was read as a value.
    static std::optional<std::size_t> bestMatchIndex(const std::optional<std::string>& title,
                                                     const std::optional<platform::Rect>& bounds,
                                                     const std::vector<AXWindowSnapshot>& windows);
};

} // namespace wrenfold
