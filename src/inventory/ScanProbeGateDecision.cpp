#include "inventory/ScanProbeGateDecision.h"

namespace wrenfold {

bool ScanProbeGateDecision::shouldProbe(const Input& input) {
    if (input.captureFailed || input.workspaceDirty || input.slowFullScanDue)
        return true;
    // An application without window-server windows has nothing to admit.
    if (input.windowNumbers.empty())
        return false;
    if (!input.memo)
        return true;
    return !ScanAdmissionDecision::isSameProcess(input.memo->identity, input.currentIdentity) ||
           input.memo->lastWindowNumbers != input.windowNumbers || !input.memo->verdictWasNoEligible;
}

} // namespace wrenfold
