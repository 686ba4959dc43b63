#pragma once

#include "platform/FlatMap.h"
#include "platform/Geometry.h"
#include "platform/SharedText.h"
#include "strip/StripDragState.h"

#include <optional>
#include <string>

namespace wrenfold {

// What a strip reports about itself, shared with its panel and written without redrawing anything. Chip
// rectangles are in the strip's own space (origin at the bar's top left, y down); the zero rectangle means
// not laid out yet. Main thread only.
struct StripFrameBox {
    // By slot id, held as one sorted array: a table per thousands of chips, rewritten at each layout. The ids
    // are the entries' own, shared.
    using Frames = platform::FlatMap<platform::SharedText, platform::Rect>;

    Frames chipFrames;
    Frames stripHoverFrames;
    Frames folderChipFrames;
    Frames messagingChipFrames;
    platform::Rect shelfFrame;
    platform::Rect trashFrame;
    // The bar on screen (origin bottom left, y up).
    platform::Rect stripRootScreenRect;
    bool renderedCollapsed = false;
    std::optional<StripDropGhost> renderedAppGhost;
    std::optional<double> dropRightZoneScreenMinX;
};

// The pointer inside the strip, in the strip's space; none while it is outside.
struct PointerBox {
    std::optional<platform::Point> value;
};

} // namespace wrenfold
