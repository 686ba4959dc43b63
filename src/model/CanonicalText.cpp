#include "model/CanonicalText.h"

#include "model/UnicodeText.h"

#include <algorithm>
#include <functional>
#include <string>

namespace wrenfold::unicodetext {

namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The canonical UTF-8 bytes; ASCII is its own canonical form.
std::string canonicalBytes(std::string_view text) {
    if (isAscii(text)) {
        return std::string(text);
    }
    return toUtf8(canonical(fromUtf8(text)));
}

} // namespace

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    if (isAscii(a) && isAscii(b)) {
        return false;
    }
    return canonicalBytes(a) == canonicalBytes(b);
}

bool canonicallyLess(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b)) {
        return a < b;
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
