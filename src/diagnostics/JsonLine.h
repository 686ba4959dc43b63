#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <string>

namespace wrenfold {

enum class JsonLineError { nonFiniteNumber };

// One JSON-lines record: the value in the exact writer's form (sorted keys, full escaping) and a line feed.
// A NaN or infinity cannot be written as JSON, so it fails instead of turning into null.
std::expected<std::string, JsonLineError> encodeJsonLine(const nlohmann::json& value);

} // namespace wrenfold
