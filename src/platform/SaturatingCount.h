#pragma once

#include <cstdint>
#include <limits>

namespace wrenfold::platform {

// A count that stops at its largest value instead of wrapping to zero: a tally kept for years must never
// turn into a small number.
constexpr std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max()
                                                             : a + b;
}

} // namespace wrenfold::platform
