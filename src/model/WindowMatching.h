#pragma once

#include "platform/Geometry.h"

#include <string>
#include <string_view>

namespace wrenfold {

// The tolerance, in points, with which the tracker recognises a window by its frame.
inline constexpr double kFrameMatchTolerance = 24.0;

// True when x, y, width and height each differ by at most `tolerance`. Origins compare as stored, sizes as
// absolute values; any NaN fails.
bool framesMatch(const platform::Rect& a, const platform::Rect& b, double tolerance);

// The form in which window titles are compared: zero-width characters (U+200B, U+200C, U+200D, U+2060,
// U+FEFF) removed, white space and line breaks trimmed from both ends, lower-cased with full case mapping.
std::string normalizedMatchTitle(std::string_view title);

// Two titles are the same title when the first normalises to something non-empty that is canonically equal
// to the normalised second. Pass an empty string for a missing title: it never matches.
bool titlesMatch(std::string_view first, std::string_view second);

} // namespace wrenfold
