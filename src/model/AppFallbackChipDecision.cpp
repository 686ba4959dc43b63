#include "model/AppFallbackChipDecision.h"

#include <algorithm>
#include <map>
#include <variant>

namespace wrenfold::AppFallbackChipDecision {

namespace {

// A bundled application groups all its processes; an unbundled process is a group of its own.
using GroupKey = std::variant<std::string, std::int32_t>;

GroupKey groupKey(const Process& process) {
    if (process.bundleID)
        return *process.bundleID;
    return process.pid;
}

std::string fallbackWindowID(const GroupKey& key) {
    if (const auto* bundleID = std::get_if<std::string>(&key))
        return "app-" + *bundleID;
    return "app-unbundled-" + std::to_string(std::get<std::int32_t>(key));
}

} // namespace

std::vector<Fallback> fallbacks(const std::vector<Process>& processes) {
    std::map<GroupKey, std::vector<std::size_t>> groups; // member positions in input order
    for (std::size_t i = 0; i < processes.size(); ++i)
        groups[groupKey(processes[i])].push_back(i);

    std::vector<std::pair<std::size_t, Fallback>> chosen;
    for (const auto& [key, members] : groups) {
        if (std::ranges::any_of(members, [&](std::size_t i) { return processes[i].hasSeats; }))
            continue;
        const auto frontmost = std::ranges::find_if(members.rbegin(), members.rend(),
                                                    [&](std::size_t i) { return processes[i].isFrontmost; });
        const std::size_t member = frontmost != members.rend() ? *frontmost : members.back();
        chosen.emplace_back(member, Fallback{processes[member].pid, fallbackWindowID(key)});
    }
    std::ranges::sort(chosen, {}, &std::pair<std::size_t, Fallback>::first);

    std::vector<Fallback> result;
    result.reserve(chosen.size());
    for (auto& [position, fallback] : chosen)
        result.push_back(std::move(fallback));
    return result;
}

} // namespace wrenfold::AppFallbackChipDecision
