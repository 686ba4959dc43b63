#pragma once

#include "platform/ExactJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Pieces every window-inventory payload encoder shares.

namespace wrenfold {

// The members naming the application: "pid", and "bundleID" when it has one.
inline nlohmann::json applicationMembers(std::int32_t pid, const std::optional<std::string>& bundleID) {
    nlohmann::json json = {{"pid", pid}};
    platform::exactjson::setIfPresent(json, "bundleID", bundleID);
    return json;
}

template <class T> std::vector<T> ascending(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values;
}

} // namespace wrenfold
