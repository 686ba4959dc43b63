#pragma once

#include "platform/Geometry.h"

#include <functional>
#include <optional>
#include <string>

namespace wrenfold {

// The display table as the tracker reads it: the display a window frame (window-server coordinates) belongs
// to. The display topology store sits above the tracker, so the composition root hands its table in as this.
struct DisplayLookup {
    bool hasDisplays = false;
    // Nothing when no display matches.
    std::function<std::optional<std::string>(const platform::Rect&)> displayUUID;

    std::optional<std::string> displayFor(const std::optional<platform::Rect>& frame) const {
        if (!frame || !displayUUID)
            return std::nullopt;
        return displayUUID(*frame);
    }
};

using DisplayLookupProvider = std::function<DisplayLookup()>;

} // namespace wrenfold
