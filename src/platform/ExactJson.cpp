#include "platform/ExactJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace wrenfold::platform::exactjson {

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

std::string quoted(std::string_view text) {
    std::string out;
    appendQuoted(out, text);
    return out;
}

std::string number(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    if (value == 0) {
        return std::signbit(value) ? "-0" : "0";
    }
    // Shortest round-trip digits, then laid out the way the platform's encoder prints them: plain decimal
    // for exponents -4 to 15, scientific with a two-digit exponent otherwise.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string sci(buffer, end);
    const auto ePos = sci.find('e');
    std::string mantissa = sci.substr(0, ePos);
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    std::string sign;
    if (mantissa[0] == '-') {
        sign = "-";
        mantissa.erase(0, 1);
    }
    std::string digits;
    for (char c : mantissa) {
        if (c != '.')
            digits += c;
    }
    if (exponent >= -4 && exponent < 16) {
        std::string out;
        if (exponent < 0) {
            out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
            out = digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
        } else {
            out = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                  digits.substr(static_cast<std::size_t>(exponent) + 1);
        }
        return sign + out;
    }
    std::string out = sign + digits.substr(0, 1);
    if (digits.size() > 1) {
        out += "." + digits.substr(1);
    }
    char expText[16];
    std::snprintf(expText, sizeof expText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + expText;
}

namespace {
template <class Json> void appendValue(std::string& out, const Json& value) {
    using Type = nlohmann::detail::value_t;
    switch (value.type()) {
    case Type::null:
    case Type::discarded:
        out += "null";
        break;
    case Type::boolean:
        out += value.template get<bool>() ? "true" : "false";
        break;
    case Type::number_integer:
        out += std::to_string(value.template get<std::int64_t>());
        break;
    case Type::number_unsigned:
        out += std::to_string(value.template get<std::uint64_t>());
        break;
    case Type::number_float:
        out += number(value.template get<double>());
        break;
    case Type::string:
        appendQuoted(out, value.template get_ref<const std::string&>());
        break;
    case Type::binary:
        out += "null";
        break;
    case Type::array: {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first)
                out += ',';
            first = false;
            appendValue(out, element);
        }
        out += ']';
        break;
    }
    case Type::object: {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first)
                out += ',';
            first = false;
            appendQuoted(out, it.key());
            out += ':';
            appendValue(out, it.value());
        }
        out += '}';
        break;
    }
    }
}
} // namespace

std::string write(const nlohmann::json& value) {
    std::string out;
    appendValue(out, value);
    return out;
}

std::string write(const nlohmann::ordered_json& value) {
    std::string out;
    appendValue(out, value);
    return out;
}

} // namespace wrenfold::platform::exactjson
