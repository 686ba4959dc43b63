#pragma once

#include "model/RawValueTable.h"

#include <optional>
#include <string_view>

namespace wrenfold {

// A window's state. Snapshots only hold the first four; predictions only active, minimized and hidden.
enum class WindowStatus { active, inactive, minimized, hidden, closedPending, disappeared };

// fromRawValue() accepts exactly these six strings (case-sensitive) and gives nothing for any other.
inline constexpr RawValueTable<WindowStatus, 6> kWindowStatusRawValues{
    {"active", "inactive", "minimized", "hidden", "closedPending", "disappeared"}};

// The raw value, equal to the case name; it is how the status is encoded, logged and shown on a chip.
constexpr std::string_view rawValue(WindowStatus status) {
    return kWindowStatusRawValues.rawValue(status);
}

} // namespace wrenfold
