#pragma once

#include "inventory/AbsentSeatReleaseDecision.h"
#include "platform/WindowServer.h"

#include <vector>

namespace wrenfold {

namespace platform {
class Accessibility;
class Displays;
} // namespace platform

// Probes absent seats' old elements and their windows' Spaces. Any thread; holds only the services.
class AbsentSeatProber {
public:
    static constexpr double kElementTimeout = 0.1;

    AbsentSeatProber(platform::Accessibility& accessibility, platform::Displays& displays)
        : accessibility_(&accessibility), displays_(&displays) {}

    // One evidence record per request, in request order.
    std::vector<AbsentSeatProbeEvidence> probe(const std::vector<AbsentSeatProbeRequest>& requests) const;

private:
    bool spaceFunctionsAvailable() const;
    std::optional<std::vector<std::int64_t>> spaceIDs(platform::WindowNumber windowNumber) const;
    std::optional<std::set<std::int64_t>> currentSpaceIDs() const;

    platform::Accessibility* accessibility_;
    platform::Displays* displays_;
};

} // namespace wrenfold
