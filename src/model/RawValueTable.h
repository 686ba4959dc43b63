#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace wrenfold {

// The raw strings of an enumeration whose cases run 0, 1, 2 … in table order.
template <class Enum, std::size_t N> struct RawValueTable {
    std::array<std::string_view, N> rawValues;

    constexpr std::string_view rawValue(Enum value) const {
        return rawValues[static_cast<std::size_t>(value)];
    }
    // Exact, case-sensitive match; nothing for any other string.
    constexpr std::optional<Enum> fromRawValue(std::string_view raw) const {
        for (std::size_t i = 0; i < N; ++i) {
            if (rawValues[i] == raw) {
                return static_cast<Enum>(i);
            }
        }
        return std::nullopt;
    }
};

} // namespace wrenfold
