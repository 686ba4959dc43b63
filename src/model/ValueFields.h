#pragma once

#include "platform/Geometry.h"
#include "platform/InternedText.h"
#include "platform/SharedText.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace wrenfold {

// Field-by-field equality and hashing shared by the model's value types, so that equal values hash alike.

inline void hashCombine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class T> void hashField(std::size_t& seed, const T& value) {
    hashCombine(seed, std::hash<T>{}(value));
}

// An optional hashes as a presence flag followed by its value.
template <class T> void hashField(std::size_t& seed, const std::optional<T>& value) {
    hashCombine(seed, value.has_value() ? 1 : 0);
    if (value) {
        hashField(seed, *value);
    }
}

// The hash of several fields, folded in order.
template <class... T> std::size_t hashValues(const T&... values) {
    std::size_t seed = 0;
    (hashField(seed, values), ...);
    return seed;
}

// Strings compare and hash as text (canonical equivalence); interned texts alike, one copy being one text.
bool sameText(const std::string& a, const std::string& b);
bool sameText(const platform::InternedText& a, const platform::InternedText& b);
bool sameText(const platform::SharedText& a, const platform::SharedText& b);
void hashText(std::size_t& seed, const std::string& text);
void hashText(std::size_t& seed, const platform::SharedText& text);

// An optional text compares and hashes as a presence flag followed by its text.
template <class Text> bool sameText(const std::optional<Text>& a, const std::optional<Text>& b) {
    return a.has_value() == b.has_value() && (!a || sameText(*a, *b));
}
template <class Text> void hashText(std::size_t& seed, const std::optional<Text>& text) {
    hashCombine(seed, text.has_value() ? 1 : 0);
    if (text) {
        hashText(seed, static_cast<const std::string&>(*text));
    }
}

// Rectangles compare as the platform's rectangle equality does, on the standardized rectangles (one with a
// negative size equals its normalised form), and hash in standardized form.
bool sameRect(const std::optional<platform::Rect>& a, const std::optional<platform::Rect>& b);
void hashRect(std::size_t& seed, const std::optional<platform::Rect>& rect);

} // namespace wrenfold
