#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

// One hand-built JSON-lines trace record: members in the order they are added, no spaces. Every string is
// fully JSON-escaped so a path or identifier with a backslash, quote or line break still makes one valid
// line. Decimal members keep at least one fraction digit (12.0, 0.5), as the traces' readers expect.
class TraceLine {
public:
    TraceLine& text(std::string_view key, std::string_view value);
    // null when absent.
    TraceLine& textOrNull(std::string_view key, const std::optional<std::string>& value);
    TraceLine& texts(std::string_view key, const std::vector<std::string>& values);
    // The value rounded to tenths or hundredths, halves away from zero.
    TraceLine& tenths(std::string_view key, double value);
    TraceLine& hundredths(std::string_view key, double value);
    // A duration in seconds written as milliseconds with one decimal.
    TraceLine& millisecondsFromSeconds(std::string_view key, double seconds);
    TraceLine& integer(std::string_view key, std::int64_t value);
    TraceLine& integer(std::string_view key, const std::optional<std::int64_t>& value);
    TraceLine& boolean(std::string_view key, bool value);
    TraceLine& null(std::string_view key);
    // [x,y] and [minX,minY,width,height] of the standardized rectangle, in tenths; null when absent.
    TraceLine& point(std::string_view key, const std::optional<platform::Point>& value);
    TraceLine& rect(std::string_view key, const std::optional<platform::Rect>& value);

    // The finished object, without a line feed.
    std::string finish() const { return body_ + "}"; }

private:
    void key(std::string_view name);
    std::string body_ = "{";
};

// value × scale rounded to an integer (halves away from zero), divided by scale.
double roundedTo(double value, double scale);
// Shortest round-trip form with at least one fraction digit: 3.0, 84.27, -1.0.
std::string traceDecimal(double value);
// A rectangle as the traces write it: [minX,minY,width,height] in tenths.
std::string traceRectText(const platform::Rect& rect);

} // namespace wrenfold
