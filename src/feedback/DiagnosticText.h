#pragma once

#include "platform/Time.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold::diagnostictext {

// The value forms every report line uses.

// Shortest round-trip decimal with a point ("54.0", "0.25"); exponent form below 0.0001 and from 1e16.
std::string number(double value);
inline std::string boolean(bool value) {
    return value ? "true" : "false";
}
inline std::string flag(bool value) {
    return value ? "1" : "0";
}
std::string flag(std::optional<bool> value);
// ["a", "b"], each element quoted with backslash escapes.
std::string list(const std::vector<std::string>& values);
std::string joined(const std::vector<std::string>& values, std::string_view separator);
template <class Numbers> std::string joinedNumbers(const Numbers& values, std::string_view separator) {
    std::string out;
    for (const auto value : values) {
        if (!out.empty()) {
            out += separator;
        }
        out += std::to_string(value);
    }
    return out;
}

// Control characters and line breaks become spaces.
std::string sanitized(std::string_view text);
// The home folder's path becomes "~" (when it is not empty), then the text is sanitized. Everything that can
// carry a user's name or content goes through it: names, titles, tokens, paths, roles.
std::string redacted(std::string_view text, std::string_view home);

// The longest prefix of whole characters whose UTF-8 size is at most `budget`.
std::string utf8Prefix(std::string_view text, std::size_t budget);

// "title: unread" / "title: empty" / "title: <N chars>" / "title: " and the first 120 characters.
std::string titleText(const std::optional<std::string>& title, bool includeTitles, std::string_view home);
// "titleRules messagingMainTitle=… finderGeneric=… filtered=…"; `knownNames` are the application's normalised
// names, asked only when the bundle is a messaging application.
std::string titleRules(const std::optional<std::string>& title, bool isMessaging,
                       const std::set<std::string>& knownNames);

} // namespace wrenfold::diagnostictext
