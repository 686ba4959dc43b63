#pragma once

#include "platform/FlatSet.h"
#include <cstdint>

namespace wrenfold::platform {

// A window-server window number; 0 is the null window.
using WindowNumber = std::uint32_t;
using WindowNumberSet = FlatSet<WindowNumber>;

} // namespace wrenfold::platform
