#pragma once

#include "platform/Time.h"

#include <string>

namespace wrenfold {

// The last admission decision about a process, for the diagnostics report.
struct DiagnosticAdmissionRecord {
    std::string verdict; // the verdict's name
    std::string source;  // "seed", "scan" or "launchRetry"
    platform::Date at;

    bool operator==(const DiagnosticAdmissionRecord&) const = default;
};

} // namespace wrenfold
