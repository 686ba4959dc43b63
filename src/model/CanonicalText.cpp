#include "model/CanonicalText.h"

#include "model/UnicodeText.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace wrenfold::unicodetext {

namespace {

bool isAsciiByte(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isAsciiByte);
}

// The canonical UTF-8 bytes; ASCII is its own canonical form.
std::string canonicalBytes(std::string_view text) {
    if (isAscii(text)) {
        return std::string(text);
    }
    return toUtf8(canonical(fromUtf8(text)));
}

// True when the character at `at` (if any) and the one after it are ASCII. An ASCII character never combines
// with what precedes it, and only a combining mark after it can change it, so such a character keeps its
// place and value in the canonical form.
bool keepsCanonicalPlace(std::string_view text, std::size_t at) {
    return (at >= text.size() || isAsciiByte(text[at])) &&
           (at + 1 >= text.size() || isAsciiByte(text[at + 1]));
}

// Where two strings first differ, and whether the bytes there also decide their canonical order: so when
// the characters there keep their canonical place, since the shared prefix before normalises alike. This
// looks only as far as the first difference, which for identifiers and titles is usually near the start.
struct FirstDifference {
    std::size_t at = 0;
    bool bytesDecide = false;
};

// The length of the common prefix, eight bytes at a time: ids and titles are compared by the thousand.
std::size_t commonPrefix(std::string_view a, std::string_view b) {
    const std::size_t length = std::min(a.size(), b.size());
    std::size_t at = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; at + sizeof(std::uint64_t) <= length; at += sizeof(std::uint64_t)) {
            std::uint64_t x = 0;
            std::uint64_t y = 0;
            std::memcpy(&x, a.data() + at, sizeof x);
            std::memcpy(&y, b.data() + at, sizeof y);
            if (x != y) {
                return at + static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8;
            }
        }
    }
    while (at < length && a[at] == b[at]) {
        ++at;
    }
    return at;
}

FirstDifference firstDifference(std::string_view a, std::string_view b) {
    const std::size_t at = commonPrefix(a, b);
    return {at, keepsCanonicalPlace(a, at) && keepsCanonicalPlace(b, at)};
}

} // namespace

bool canonicallyEqual(std::string_view a, std::string_view b) {
    // Most strings compared for equality are the same ones again (titles and ids of windows that did not
    // change): a whole-string comparison tells that faster than a walk byte by byte. An ordering compares
    // mostly different strings, so only equality looks at the whole strings first.
    if (a == b) {
        return true;
    }
    if (firstDifference(a, b).bytesDecide) {
        return false;
    }
    return canonicalBytes(a) == canonicalBytes(b);
}

bool canonicallyLess(std::string_view a, std::string_view b) {
    const auto [at, bytesDecide] = firstDifference(a, b);
    if (bytesDecide) {
        // A proper prefix orders first; equal strings have no order.
        if (at == b.size()) {
            return false;
        }
        return at == a.size() || static_cast<unsigned char>(a[at]) < static_cast<unsigned char>(b[at]);
    }
    return canonicalBytes(a) < canonicalBytes(b);
}

std::size_t canonicalHash(std::string_view text) {
    if (isAscii(text)) {
        return std::hash<std::string_view>{}(text);
    }
    return std::hash<std::string>{}(canonicalBytes(text));
}

} // namespace wrenfold::unicodetext
