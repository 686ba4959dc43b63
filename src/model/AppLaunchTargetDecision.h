#pragma once

#include "platform/PropertyValue.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace wrenfold {

// Which installed copy of an application to open when it is launched by bundle identifier.
namespace AppLaunchTargetDecision {

struct Candidate {
    std::filesystem::path url;     // the application bundle
    bool isNested = false;         // it lies inside another application bundle
    bool declaresNoWindow = false; // its Info dictionary declares an agent or background-only application
    bool operator==(const Candidate&) const = default;
};

// `candidates`: every installed copy in the order the system lists them; `preferred`: the system's default
// copy. Nothing only when both are empty.
std::optional<Candidate> choose(const std::vector<Candidate>& candidates,
                                const std::optional<Candidate>& preferred);

// The candidate for a bundle at `url`, given its unlocalized Info dictionary (none when the bundle cannot be
// opened or has none).
Candidate makeCandidate(const std::filesystem::path& url, const platform::PropertyDictionary* infoDictionary);

// The location with dot components removed and symbolic links resolved, so that two routes to one bundle
// compare equal.
std::filesystem::path resolvedLocation(const std::filesystem::path& url);
bool isNestedBundle(const std::filesystem::path& url);
bool declaresNoWindow(const platform::PropertyDictionary* infoDictionary);

} // namespace AppLaunchTargetDecision

} // namespace wrenfold
