#pragma once

#include "platform/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

// Which display a window lies on: the displays' frames in window-server coordinates.
struct WindowDisplayAttribution {
    struct Display {
        std::string uuid;
        platform::Rect cgFrame;
        platform::Rect visibleCGFrame;
        bool operator==(const Display&) const = default;
    };

    // Compared display by display, then by the primary display's UUID.
    struct Table {
        std::vector<Display> displays;
        std::optional<std::string> primaryUUID;
        bool operator==(const Table&) const = default;
    };
};

} // namespace wrenfold
