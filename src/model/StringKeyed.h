#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace wrenfold {

// Hashes any string-like key as its characters, so that a string-keyed hash table is searched with a
// `std::string_view` or a literal without building a `std::string`.
struct StringKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

// Hash tables keyed by ids, for the large per-window tables where an ordered map's string comparisons and
// scattered nodes cost more than the order is worth.
template <class Value>
using StringKeyedMap = std::unordered_map<std::string, Value, StringKeyHash, std::equal_to<>>;
using StringKeyedSet = std::unordered_set<std::string, StringKeyHash, std::equal_to<>>;

} // namespace wrenfold
