#pragma once

#include "platform/Geometry.h"

#include <string>
#include <variant>

namespace wrenfold {

// What the strip asks of its unit while the pointer rests on a chip: the chip's title in a bubble above the
// chip's visible rectangle (screen coordinates), or the end of that when the pointer left the chip.
struct WindowTitleTooltipRequest {
    std::string chipID;
    std::string title;
    platform::Rect anchorVisibleRect;
    bool operator==(const WindowTitleTooltipRequest&) const = default;
};

struct WindowTitleTooltipExit {
    std::string chipID;
};

using WindowTitleTooltipEvent = std::variant<WindowTitleTooltipRequest, WindowTitleTooltipExit>;

} // namespace wrenfold
