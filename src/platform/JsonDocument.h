#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace wrenfold::platform {

// Deeper than this, a JSON document read from disk is taken as damaged: code that walks a parsed value
// recurses once per level, and a crafted file must not be able to exhaust the stack.
inline constexpr std::size_t kMaxJsonDepth = 128;

struct JsonDocumentError {
    enum class Kind {
        syntax,  // not JSON, or a number out of range
        tooDeep, // nested deeper than the limit
    };
    Kind kind = Kind::syntax;
    // Bytes read when the fault was found, the offending one included.
    std::size_t byteOffset = 0;
    // What is wrong, without a position.
    std::string message;
};

// Parses a whole document that came from outside the program. Never throws: every fault is an error.
std::expected<nlohmann::json, JsonDocumentError> parseJsonDocument(std::string_view text,
                                                                   std::size_t maxDepth = kMaxJsonDepth);

// A count read from JSON: an integer from 0 up to the largest 64-bit count; nothing for anything else (a
// negative number, a fraction, a text), so no count is ever wrapped into another number.
std::optional<std::uint64_t> jsonCount(const nlohmann::json& value);

} // namespace wrenfold::platform
