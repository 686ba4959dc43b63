#pragma once

#include "platform/Geometry.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace wrenfold {

// Where a point lies relative to the chips of a strip, in the strip's space. Pure functions.
namespace stripgap {

// Whether two neighbouring chips (by their left edges) stand at least `minGap` apart.
bool hasWideChipGap(const std::vector<platform::Rect>& frames, double minGap);

// Whether the point lies in empty strip space: inside the strip, on no chip, and left of the first chip,
// right of the last or in a gap of at least `minGap` between two.
bool isPointInStripGap(platform::Point point, const platform::Rect& stripRect,
                       const std::vector<platform::Rect>& frames, double minGap);

// The same kept `edgeSlop` away from every chip; the row's two ends count only while the row has no wide
// gap, so that one wide gap is the only place the test answers yes.
bool isPointInStripGap(platform::Point point, const platform::Rect& stripRect,
                       const std::vector<platform::Rect>& frames, double minGap, double edgeSlop);

// A chip as the hover test sees it: its id and its frame in the strip's space.
struct ChipFrame {
    std::string_view id;
    platform::Rect frame;
};

// The chip under a point, each chip widened by `horizontalSlop` on its left and right, so that the pointer in
// the narrow gap between two chips hovers the nearer one: the chip whose own frame lies nearest along x (0
// within it) wins, and on a tie the id that sorts first. Chips without an area never qualify. The answer is
// an index into `chips`.
std::optional<std::size_t> hitTestChipFrame(platform::Point point, std::span<const ChipFrame> chips,
                                            double horizontalSlop);

} // namespace stripgap
} // namespace wrenfold
