#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

// Compares the tracked running processes with a fresh workspace observation: which to drop and why, which
// observations to adopt, and which tracked processes left the regular activation policy.
namespace RunningStateSweepDecision {

// A process across reuse of its identifier: the identifier together with its start time.
struct Generation {
    std::int32_t pid = 0;
    std::int64_t startTimeSeconds = 0;
    std::int64_t startTimeMicroseconds = 0;
    auto operator<=>(const Generation&) const = default;
};

enum class ActivationPolicy { regular, nonRegular };
enum class RemovalReason { processGone, generationChanged };

struct Observation {
    Generation generation;
    std::string bundleID;
    bool isHidden = false;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    bool operator==(const Observation&) const = default;
};

struct Tracked {
    Generation generation;
    std::string bundleID;
    bool isHidden = false;
    bool operator==(const Tracked&) const = default;
};

struct Removal {
    std::int32_t pid = 0;
    Generation generation; // the tracked one being dropped
    RemovalReason reason = RemovalReason::processGone;
    bool operator==(const Removal&) const = default;
};

struct Result {
    std::vector<Removal> removals;
    std::vector<Observation> regular;
    std::vector<Observation> leftRegular;
    bool operator==(const Result&) const = default;
};

// Every list is in ascending process-identifier order.
Result removals(const std::map<std::int32_t, Tracked>& tracked,
                const std::map<std::int32_t, Observation>& observed,
                const std::map<std::int32_t, std::optional<Generation>>& currentGenerations);

} // namespace RunningStateSweepDecision

} // namespace wrenfold
