#pragma once

#include <cstddef>
#include <string_view>

namespace wrenfold::unicodetext {

// Equality, ordering and hashing of UTF-8 strings up to canonical equivalence, so that identifiers and record
// fields compare as text does. Pure ASCII needs no normalisation, so the common case compares bytes.
bool canonicallyEqual(std::string_view a, std::string_view b);
bool canonicallyLess(std::string_view a, std::string_view b);
std::size_t canonicalHash(std::string_view text);

// A map or set comparator that agrees with canonicallyEqual.
struct CanonicalLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return canonicallyLess(a, b); }
};

// Unordered map or set functors that agree with canonicallyEqual: a lookup among thousands of identifiers
// sharing a long prefix compares one or two of them rather than a dozen.
struct CanonicalHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return canonicalHash(text); }
};
struct CanonicalEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return canonicallyEqual(a, b); }
};

} // namespace wrenfold::unicodetext
