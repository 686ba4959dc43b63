#pragma once

#include "platform/Clock.h"

#include <cmath>
#include <string>

namespace wrenfold {

// Whole milliseconds, truncated toward zero, as the runtime's logs and its status text print them.
inline std::string wholeMilliseconds(platform::TimeInterval seconds) {
    return std::to_string(static_cast<long long>(std::trunc(seconds * 1000.0)));
}

} // namespace wrenfold
