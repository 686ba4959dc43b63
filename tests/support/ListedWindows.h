#pragma once

#include "platform/WindowServer.h"

#include <cstdint>
#include <optional>

namespace wrenfold::testing {

// One window of a window list with the fields given; without names, and otherwise without an owner, off
// screen, fully opaque and without bounds.
inline platform::WindowListEntry listedWindow(platform::WindowNumber number, std::int64_t layer,
                                              std::optional<platform::Pid> owner = {}, bool onScreen = false,
                                              double alpha = 1, platform::Rect bounds = {}) {
    return {.number = number,
            .layer = layer,
            .ownerPID = owner,
            .ownerName = {},
            .name = {},
            .isOnscreen = onScreen,
            .alpha = alpha,
            .bounds = bounds};
}

} // namespace wrenfold::testing
