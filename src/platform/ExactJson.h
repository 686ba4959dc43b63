#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace wrenfold::platform::exactjson {

// The one writer for files whose bytes are fixed: compact; object keys in the order the value holds them
// (nlohmann::json sorts by code point, ordered_json keeps insertion order); "/" written as "\/"; every
// control character escaped, so each line is one valid JSON value; doubles in the shortest form that reads
// back, integral ones without a fraction. Non-finite numbers become null.
std::string write(const nlohmann::json& value);
std::string write(const nlohmann::ordered_json& value);

// A JSON string literal, quotes included, with the escaping above.
std::string quoted(std::string_view text);
void appendQuoted(std::string& out, std::string_view text);
// A double in the writer's number form.
std::string number(double value);

// Sets `key` only when the optional holds a value: optional members are left out, not written as null.
template <class Json, class T>
void setIfPresent(Json& object, const char* key, const std::optional<T>& value) {
    if (value) {
        object[key] = *value;
    }
}

} // namespace wrenfold::platform::exactjson
