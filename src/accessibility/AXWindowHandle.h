#pragma once

#include "platform/Accessibility.h"
#include "platform/Geometry.h"
#include "platform/Processes.h"

#include <optional>
#include <string>

namespace wrenfold {

// A window's Accessibility element with what the caller knows of the window: its title and frame, by which
// the window can be found again when the element is lost.
struct AXWindowHandle {
    platform::Pid pid = 0;
    std::optional<std::string> title;
    std::optional<platform::Rect> bounds;
    platform::AXElement element;

    bool operator==(const AXWindowHandle&) const = default;
};

} // namespace wrenfold
