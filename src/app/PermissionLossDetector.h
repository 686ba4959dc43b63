#pragma once

#include "platform/Time.h"

#include <optional>

namespace wrenfold {

// Judges the watchdog's trust readings. A single untrusted reading is only "uncertain", so a momentary glitch
// freezes window lift instead of tearing the taskbar down; a loss needs two untrusted readings in a row that
// lie at least 5 s apart.
struct PermissionLossDetector {
    enum class Verdict { stable, uncertain, lost };

    std::optional<platform::TimeInterval> firstFalseAt;
    int consecutiveFalse = 0;

    // `at` is the uptime of the reading.
    Verdict observe(bool trusted, platform::TimeInterval at);

    bool operator==(const PermissionLossDetector&) const = default;
};

} // namespace wrenfold
