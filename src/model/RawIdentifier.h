#pragma once

#include "model/CanonicalText.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <utility>

namespace wrenfold {

enum class IdentifierDecodeError { notAnObject, missingRawValue, rawValueNotAString };

// A string identity. Equality, ordering and hashing are those of the string as text (canonically equivalent
// raw values are the same identity). `Derived` keeps window and application identities apart; `Text` holds
// the raw value (a std::string, or an interned text where thousands of records repeat a few values).
template <class Derived, class Text = std::string> class RawIdentifier {
public:
    RawIdentifier() = default;
    explicit RawIdentifier(std::string value) : rawValue(std::move(value)) {}

    Text rawValue;

    std::size_t hashValue() const { return unicodetext::canonicalHash(text()); }

    // An object with the single key "rawValue", never a bare string.
    nlohmann::json toJson() const;
    static std::expected<Derived, IdentifierDecodeError> fromJson(const nlohmann::json& json);

    friend bool operator==(const Derived& a, const Derived& b) {
        return unicodetext::canonicallyEqual(a.text(), b.text());
    }
    friend bool operator<(const Derived& a, const Derived& b) {
        return unicodetext::canonicallyLess(a.text(), b.text());
    }

private:
    std::string_view text() const { return static_cast<const std::string&>(rawValue); }
};

} // namespace wrenfold
