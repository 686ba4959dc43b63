#include "model/RunningStateSweepDecision.h"

namespace wrenfold::RunningStateSweepDecision {

namespace {

std::optional<Generation> currentGeneration(const std::map<std::int32_t, std::optional<Generation>>& current,
                                            std::int32_t pid) {
    const auto it = current.find(pid);
    return it == current.end() ? std::nullopt : it->second;
}

} // namespace

Result removals(const std::map<std::int32_t, Tracked>& tracked,
                const std::map<std::int32_t, Observation>& observed,
                const std::map<std::int32_t, std::optional<Generation>>& currentGenerations) {
    Result result;
    for (const auto& [pid, entry] : tracked) {
        const auto now = currentGeneration(currentGenerations, pid);
        if (!now) {
            result.removals.push_back({pid, entry.generation, RemovalReason::processGone});
        } else if (*now != entry.generation) {
            result.removals.push_back({pid, entry.generation, RemovalReason::generationChanged});
        }
    }
    for (const auto& [pid, observation] : observed) {
        if (currentGeneration(currentGenerations, pid) != observation.generation)
            continue;
        if (observation.activationPolicy == ActivationPolicy::regular) {
            result.regular.push_back(observation);
            continue;
        }
        const auto known = tracked.find(pid);
        if (known != tracked.end() && known->second.generation == observation.generation &&
            known->second.bundleID == observation.bundleID) {
            result.leftRegular.push_back(observation);
        }
    }
    return result;
}

} // namespace wrenfold::RunningStateSweepDecision
