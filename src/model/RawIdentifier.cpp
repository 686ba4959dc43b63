#include "model/RawIdentifier.h"

#include "model/AppID.h"
#include "model/WindowID.h"

#include <nlohmann/json.hpp>

namespace wrenfold {

template <class Derived, class Text> nlohmann::json RawIdentifier<Derived, Text>::toJson() const {
    return nlohmann::json{{"rawValue", text()}};
}

template <class Derived, class Text>
std::expected<Derived, IdentifierDecodeError>
RawIdentifier<Derived, Text>::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        return std::unexpected(IdentifierDecodeError::notAnObject);
    }
    const auto it = json.find("rawValue");
    if (it == json.end()) {
        return std::unexpected(IdentifierDecodeError::missingRawValue);
    }
    if (!it->is_string()) {
        return std::unexpected(IdentifierDecodeError::rawValueNotAString);
    }
    return Derived(it->get<std::string>());
}

template class RawIdentifier<WindowID>;
template class RawIdentifier<AppID, platform::InternedText>;

} // namespace wrenfold
