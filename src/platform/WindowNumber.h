#pragma once

#include <cstdint>
#include <set>

namespace wrenfold::platform {

// A window-server window number; 0 is the null window.
using WindowNumber = std::uint32_t;
using WindowNumberSet = std::set<WindowNumber>;

} // namespace wrenfold::platform
