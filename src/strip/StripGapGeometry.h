#pragma once

#include "platform/Geometry.h"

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

} // namespace stripgap
} // namespace wrenfold
