#pragma once

#include "model/RawValueTable.h"

#include <optional>
#include <string_view>

namespace wrenfold {

// Enumerations written to diagnostic files as their raw strings. Each one specialises RawValues with a
// `table` of its raw strings in declaration order; rawValue() and fromRawValue() then convert both ways.
template <class E> struct RawValues;

template <class E> constexpr std::string_view rawValue(E value) {
    return RawValues<E>::table.rawValue(value);
}

template <class E> constexpr std::optional<E> fromRawValue(std::string_view raw) {
    return RawValues<E>::table.fromRawValue(raw);
}

} // namespace wrenfold
