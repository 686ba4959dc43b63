#include "diagnostics/JsonLine.h"

#include "platform/ExactJson.h"

#include <cmath>

namespace wrenfold {

namespace {
bool allFinite(const nlohmann::json& value) {
    if (value.is_number_float()) {
        return std::isfinite(value.get<double>());
    }
    if (value.is_structured()) {
        for (const auto& element : value) {
            if (!allFinite(element))
                return false;
        }
    }
    return true;
}
} // namespace

std::expected<std::string, JsonLineError> encodeJsonLine(const nlohmann::json& value) {
    if (!allFinite(value)) {
        return std::unexpected(JsonLineError::nonFiniteNumber);
    }
    std::string line = platform::exactjson::write(value);
    line += '\n';
    return line;
}

} // namespace wrenfold
