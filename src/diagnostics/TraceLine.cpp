#include "diagnostics/TraceLine.h"

#include "platform/ExactJson.h"

#include <cmath>

namespace wrenfold {

namespace exactjson = platform::exactjson;

double roundedTo(double value, double scale) {
    return std::round(value * scale) / scale;
}

std::string traceDecimal(double value) {
    std::string text = exactjson::number(value);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

namespace {
std::string pointText(platform::Point point) {
    return "[" + traceDecimal(roundedTo(point.x, 10)) + "," + traceDecimal(roundedTo(point.y, 10)) + "]";
}
} // namespace

std::string traceRectText(const platform::Rect& rect) {
    const platform::Rect r = rect.standardized();
    return "[" + traceDecimal(roundedTo(r.origin.x, 10)) + "," + traceDecimal(roundedTo(r.origin.y, 10)) +
           "," + traceDecimal(roundedTo(r.size.width, 10)) + "," +
           traceDecimal(roundedTo(r.size.height, 10)) + "]";
}

void TraceLine::key(std::string_view name) {
    if (body_.size() > 1) {
        body_ += ',';
    }
    exactjson::appendQuoted(body_, name);
    body_ += ':';
}

TraceLine& TraceLine::text(std::string_view name, std::string_view value) {
    key(name);
    exactjson::appendQuoted(body_, value);
    return *this;
}

TraceLine& TraceLine::textOrNull(std::string_view name, const std::optional<std::string>& value) {
    if (value) {
        return text(name, std::string_view(*value));
    }
    return null(name);
}

TraceLine& TraceLine::texts(std::string_view name, const std::vector<std::string>& values) {
    key(name);
    body_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            body_ += ',';
        exactjson::appendQuoted(body_, values[i]);
    }
    body_ += ']';
    return *this;
}

TraceLine& TraceLine::tenths(std::string_view name, double value) {
    key(name);
    body_ += traceDecimal(roundedTo(value, 10));
    return *this;
}

TraceLine& TraceLine::hundredths(std::string_view name, double value) {
    key(name);
    body_ += traceDecimal(roundedTo(value, 100));
    return *this;
}

TraceLine& TraceLine::millisecondsFromSeconds(std::string_view name, double seconds) {
    key(name);
    body_ += traceDecimal(std::round(seconds * 10000.0) / 10.0);
    return *this;
}

TraceLine& TraceLine::integer(std::string_view name, std::int64_t value) {
    key(name);
    body_ += std::to_string(value);
    return *this;
}

TraceLine& TraceLine::integer(std::string_view name, const std::optional<std::int64_t>& value) {
    if (value) {
        return integer(name, *value);
    }
    return null(name);
}

TraceLine& TraceLine::boolean(std::string_view name, bool value) {
    key(name);
    body_ += value ? "true" : "false";
    return *this;
}

TraceLine& TraceLine::null(std::string_view name) {
    key(name);
    body_ += "null";
    return *this;
}

TraceLine& TraceLine::point(std::string_view name, const std::optional<platform::Point>& value) {
    key(name);
    body_ += value ? pointText(*value) : "null";
    return *this;
}

TraceLine& TraceLine::rect(std::string_view name, const std::optional<platform::Rect>& value) {
    key(name);
    body_ += value ? traceRectText(*value) : "null";
    return *this;
}

} // namespace wrenfold
