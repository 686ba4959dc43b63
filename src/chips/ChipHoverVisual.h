#pragma once

namespace wrenfold {

// A chip's hover geometry at one instant, as the chips report it to the chip animation trace.
struct ChipHoverVisual {
    double progress = 0;
    // Points: the icon without the pill, the pill's height and the icon inside the pill.
    double bareIconSize = 0;
    double pillHeight = 0;
    double pillIconSize = 0;
    double emphasisProgress = 0;
    bool operator==(const ChipHoverVisual&) const = default;
};

} // namespace wrenfold
