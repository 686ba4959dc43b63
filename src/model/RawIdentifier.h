#pragma once

#include "model/CanonicalText.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <expected>
#include <string>
#include <utility>

namespace wrenfold {

enum class IdentifierDecodeError { notAnObject, missingRawValue, rawValueNotAString };

// A string identity. Equality, ordering and hashing are those of the string as text (canonically equivalent
// raw values are the same identity). `Derived` keeps window and application identities apart.
template <class Derived> class RawIdentifier {
public:
    RawIdentifier() = default;
    explicit RawIdentifier(std::string value) : rawValue(std::move(value)) {}

    std::string rawValue;

    std::size_t hashValue() const { return unicodetext::canonicalHash(rawValue); }

    // An object with the single key "rawValue", never a bare string.
    nlohmann::json toJson() const;
    static std::expected<Derived, IdentifierDecodeError> fromJson(const nlohmann::json& json);

    friend bool operator==(const Derived& a, const Derived& b) {
        return unicodetext::canonicallyEqual(a.rawValue, b.rawValue);
    }
    friend bool operator<(const Derived& a, const Derived& b) {
        return unicodetext::canonicallyLess(a.rawValue, b.rawValue);
    }
};

} // namespace wrenfold
