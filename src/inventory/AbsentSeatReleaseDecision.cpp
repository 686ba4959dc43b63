#include "inventory/AbsentSeatReleaseDecision.h"

#include <algorithm>

namespace wrenfold {

InventoryAbsenceSpaceClass AbsentSeatProbeEvidence::spaceClass() const {
    if (!windowSpaceIDs || !currentSpaceIDs)
        return InventoryAbsenceSpaceClass::unknown;
    if (windowSpaceIDs->empty())
        return InventoryAbsenceSpaceClass::none;
    return std::ranges::all_of(*windowSpaceIDs,
                               [&](std::int64_t space) { return currentSpaceIDs->contains(space); })
               ? InventoryAbsenceSpaceClass::onlyCurrent
               : InventoryAbsenceSpaceClass::includesNonCurrent;
}

InventoryAbsenceProbeVerdict AbsentSeatReleaseDecision::decide(const Input& input) {
    using Verdict = InventoryAbsenceProbeVerdict;
    if (!input.evidenceMatches)
        return Verdict::notHiddenEvidenceMismatch;
    if (input.element.kind == InventoryAbsenceProbeElement::alive)
        return Verdict::notHiddenElementAlive;
    if (input.element.kind == InventoryAbsenceProbeElement::unknown)
        return Verdict::notHiddenElementUnknown;
    if (input.spaceClass == InventoryAbsenceSpaceClass::unknown)
        return Verdict::notHiddenSpaceUnknown;
    if (input.spaceClass == InventoryAbsenceSpaceClass::includesNonCurrent)
        return Verdict::notHiddenOnNonCurrentSpace;
    const auto& mark = input.firstHidden;
    if (!mark || mark->windowNumber != input.windowNumber || mark->instanceID != input.instanceID)
        return Verdict::markFirst;
    const auto elapsed = input.nowUptime - mark->uptime;
    if (elapsed < kConfirmAfter)
        return Verdict::holdMark;
    // A stale mark is replaced rather than confirmed.
    return elapsed > kMarkLifetime ? Verdict::markFirst : Verdict::release;
}

} // namespace wrenfold
