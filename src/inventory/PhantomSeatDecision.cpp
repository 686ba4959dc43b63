#include "inventory/PhantomSeatDecision.h"

namespace wrenfold {

PhantomSeatDecision::Result PhantomSeatDecision::evaluate(const Input& input) {
    Result result;
    if (input.everSeenVisible)
        result.holdReasons.insert(HoldReason::everSeenVisible);
    // A NaN compares false either way, so it adds no reason.
    if (input.absentFor < input.grace)
        result.holdReasons.insert(HoldReason::absenceGraceNotElapsed);
    if (!input.cgListed)
        result.holdReasons.insert(HoldReason::cgMissing);
    if (!input.hasEligibleWindows)
        result.holdReasons.insert(HoldReason::noEligibleWindows);
    if (input.axPresentSiblingCount < 1)
        result.holdReasons.insert(HoldReason::noAXPresentSibling);
    result.release = result.holdReasons.empty();
    return result;
}

} // namespace wrenfold
