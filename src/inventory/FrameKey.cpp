#include "inventory/FrameKey.h"

#include <cmath>

namespace wrenfold {

namespace {

// std::round rounds halves away from zero; 2^63 is the first value past the 64-bit range.
std::optional<long long> rounded(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::round(value);
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<long long>(r);
}

} // namespace

std::optional<RoundedFrame> roundedFrame(const std::optional<platform::Rect>& bounds) {
    if (!bounds)
        return std::nullopt;
    const auto x = rounded(bounds->origin.x);
    const auto y = rounded(bounds->origin.y);
    const auto width = rounded(bounds->size.width);
    const auto height = rounded(bounds->size.height);
    if (!x || !y || !width || !height)
        return std::nullopt;
    return RoundedFrame{*x, *y, *width, *height};
}

std::optional<std::string> frameKey(platform::Pid pid, const std::optional<platform::Rect>& bounds) {
    const auto frame = roundedFrame(bounds);
    if (!frame)
        return std::nullopt;
    return std::to_string(pid) + "|" + std::to_string((*frame)[0]) + ":" + std::to_string((*frame)[1]) + ":" +
           std::to_string((*frame)[2]) + ":" + std::to_string((*frame)[3]);
}

} // namespace wrenfold
