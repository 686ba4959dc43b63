#pragma once

#include <optional>
#include <string_view>

namespace wrenfold {

// A window's state. Snapshots only hold the first four; predictions only active, minimized and hidden.
enum class WindowStatus { active, inactive, minimized, hidden, closedPending, disappeared };

// The raw value, equal to the case name; it is how the status is encoded, logged and shown on a chip.
std::string_view rawValue(WindowStatus status);
// Exactly the six raw values (case-sensitive); nothing for any other string.
std::optional<WindowStatus> windowStatusFromRawValue(std::string_view rawValue);

} // namespace wrenfold
