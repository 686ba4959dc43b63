#include "platform/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace wrenfold::platform {

namespace {

using nlohmann::json;

// The offset of the first bracket that opens a level beyond `maxDepth`. Brackets inside strings do not
// count. Runs before the parser so that no value deeper than the limit is ever built.
std::optional<std::size_t> firstBracketBeyond(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                return i;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

// nlohmann's message without its "[json.exception.…]" prefix and its own position.
std::string plainMessage(const std::string& what) {
    std::string message = what;
    if (const auto bracket = message.find("] "); message.starts_with('[') && bracket != std::string::npos) {
        message.erase(0, bracket + 2);
    }
    if (const auto column = message.find("column "); column != std::string::npos) {
        if (const auto colon = message.find(": ", column); colon != std::string::npos) {
            message.erase(0, colon + 2);
        }
    }
    return message;
}

// Builds the value as the parser reports it, and keeps the position of the first error, which the parser's
// exceptions do not all carry (a number out of range has none).
class Builder {
public:
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    bool null() { return add(nullptr); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(number_integer_t value) { return add(value); }
    bool number_unsigned(number_unsigned_t value) { return add(value); }
    bool number_float(number_float_t value, const string_t&) { return add(value); }
    bool string(string_t& value) { return add(std::move(value)); }
    bool binary(binary_t& value) { return add(json::binary(std::move(value))); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool key(string_t& name) {
        slot_ = &(*open_.back())[name];
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string&, const json::exception& error) {
        error_ = JsonDocumentError{JsonDocumentError::Kind::syntax, position, plainMessage(error.what())};
        return false;
    }

    json root;
    std::optional<JsonDocumentError> error_;

private:
    // Where the next value goes: the root, the end of the open list, or the member just named.
    json* place(json value) {
        if (open_.empty()) {
            root = std::move(value);
            return &root;
        }
        json& container = *open_.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }
    bool add(json value) {
        place(std::move(value));
        return true;
    }
    bool open(json container) {
        open_.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    std::vector<json*> open_;
    json* slot_ = nullptr;
};

} // namespace

std::expected<json, JsonDocumentError> parseJsonDocument(std::string_view text, std::size_t maxDepth) {
    if (const auto offset = firstBracketBeyond(text, maxDepth)) {
        return std::unexpected(
            JsonDocumentError{JsonDocumentError::Kind::tooDeep, *offset + 1,
                              "nested deeper than " + std::to_string(maxDepth) + " levels"});
    }
    Builder builder;
    if (!json::sax_parse(text, &builder) || builder.error_) {
        return std::unexpected(builder.error_.value_or(
            JsonDocumentError{JsonDocumentError::Kind::syntax, text.size(), "not a JSON document"}));
    }
    return std::move(builder.root);
}

std::optional<std::uint64_t> jsonCount(const json& value) {
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>();
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    return std::nullopt;
}

} // namespace wrenfold::platform
