#include "stores/BadgeReadDecision.h"

namespace wrenfold {

BadgeReadPlan badgeReadDecision(const BadgeReadInput& input) {
    if (input.readableMessagingIDs.empty() || !input.taskbarVisible)
        return {BadgeReadPlan::Idle{}};
    if (!input.hasCache)
        return {BadgeReadPlan::FullWalk{BadgeWalkReason::noCache}};
    if (input.rewalkRequested)
        return {BadgeReadPlan::FullWalk{BadgeWalkReason::rewalkRequested}};
    if (input.cacheAge >= input.maxCacheAge)
        return {BadgeReadPlan::FullWalk{BadgeWalkReason::cacheExpired}};
    return {BadgeReadPlan::Targeted{input.readableMessagingIDs}};
}

} // namespace wrenfold
