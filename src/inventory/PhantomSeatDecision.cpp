#include "inventory/PhantomSeatDecision.h"

namespace wrenfold {

PhantomSeatDecision::Result PhantomSeatDecision::evaluate(bool everSeenVisible, bool cgListed,
                                                          bool hasEligibleWindows,
                                                          long long axPresentSiblingCount,
                                                          platform::TimeInterval absentFor,
                                                          platform::TimeInterval grace) {
    Result result;
    if (everSeenVisible)
        result.holdReasons.insert(HoldReason::everSeenVisible);
    // A NaN compares false either way, so it adds no reason.
    if (absentFor < grace)
        result.holdReasons.insert(HoldReason::absenceGraceNotElapsed);
    if (!cgListed)
        result.holdReasons.insert(HoldReason::cgMissing);
    if (!hasEligibleWindows)
        result.holdReasons.insert(HoldReason::noEligibleWindows);
    if (axPresentSiblingCount < 1)
        result.holdReasons.insert(HoldReason::noAXPresentSibling);
    result.release = result.holdReasons.empty();
    return result;
}

} // namespace wrenfold
