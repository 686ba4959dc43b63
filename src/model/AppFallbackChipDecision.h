#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

// Which running applications without a window seat get an application-level chip, and its identifier.
namespace AppFallbackChipDecision {

struct Process {
    std::int32_t pid = 0;
    std::optional<std::string> bundleID;
    std::string appName; // carried for the caller
    bool hasSeats = false;
    bool isFrontmost = false;
    bool operator==(const Process&) const = default;
};

struct Fallback {
    std::int32_t pid = 0;
    std::string windowID; // "app-<bundle id>" or "app-unbundled-<pid>"
    bool operator==(const Fallback&) const = default;
};

// One fallback per bundle identifier (or per unbundled process) none of whose processes has a seat, in the
// input order of the process it stands for.
std::vector<Fallback> fallbacks(const std::vector<Process>& processes);

} // namespace AppFallbackChipDecision

} // namespace wrenfold
