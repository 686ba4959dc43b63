#pragma once

#include "platform/Geometry.h"
#include "platform/Processes.h"

#include <array>
#include <optional>
#include <string>

namespace wrenfold {

// The text form of a window's frame tied to its process, shared by the tab decisions and the reconcile's
// rebinding: "pid|x:y:w:h" with the stored values (negative sizes kept) rounded half away from zero. Two
// frames of one pid have the same key exactly when their rounded values are equal. No key without a frame,
// nor for a value that is not finite or whose rounding leaves the 64-bit range.
std::optional<std::string> frameKey(platform::Pid pid, const std::optional<platform::Rect>& bounds);

// The rounded values a key is made of, without its text: two frames of one pid have equal keys exactly when
// these are equal, and no key exactly when there are none. A round compares every seat's frame, where a text
// for each would cost more than the round's own work.
using RoundedFrame = std::array<long long, 4>;
std::optional<RoundedFrame> roundedFrame(const std::optional<platform::Rect>& bounds);

} // namespace wrenfold
