#pragma once

#include <string>
#include <variant>
#include <vector>

namespace wrenfold {

// What the badge store's next poll reads: the whole Vuze, only the readable apps' cached items, or nothing.
struct BadgeReadInput {
    std::vector<std::string> readableMessagingIDs;
    bool taskbarVisible = true;
    bool hasCache = false;
    double cacheAge = 0; // seconds since the last full walk
    bool rewalkRequested = false;
    double maxCacheAge = 10.0;
};

enum class BadgeWalkReason { noCache, rewalkRequested, cacheExpired };

struct BadgeReadPlan {
    struct FullWalk {
        BadgeWalkReason reason;
        bool operator==(const FullWalk&) const = default;
    };
    struct Targeted {
        std::vector<std::string> bundleIDs;
        bool operator==(const Targeted&) const = default;
    };
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    std::variant<FullWalk, Targeted, Idle> step;
    bool operator==(const BadgeReadPlan&) const = default;
};

BadgeReadPlan badgeReadDecision(const BadgeReadInput& input);

} // namespace wrenfold
