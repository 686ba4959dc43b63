#include "inventory/CGSnapshotReuseDecision.h"

namespace wrenfold {

CGSnapshotReuseDecision::Verdict CGSnapshotReuseDecision::decide(const Input& input) {
    if (!input.reuseEnabled)
        return Verdict::reuseDisabled;
    if (!input.hasCache)
        return Verdict::noCache;
    if (input.cachedCaptureFailed)
        return Verdict::cachedCaptureFailed;
    // Written so that a NaN age also counts as expired.
    if (!(input.cacheAge >= 0 && input.cacheAge < kMaximumAge))
        return Verdict::cacheExpired;
    if (!input.generationMatches)
        return Verdict::generationMismatch;
    if (input.hasAbsenceClock)
        return Verdict::absenceClockRunning;
    if (input.hasPhantomCandidate)
        return Verdict::phantomCandidate;
    if (!input.observerActive)
        return Verdict::observerInactive;
    return Verdict::reuse;
}

} // namespace wrenfold
