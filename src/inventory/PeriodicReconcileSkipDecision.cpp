#include "inventory/PeriodicReconcileSkipDecision.h"

namespace wrenfold {

PeriodicReconcileSkipDecision::Verdict PeriodicReconcileSkipDecision::decide(const Input& input) {
    if (input.captureFailed)
        return Verdict::captureFailed;
    if (!input.lastObservedWindowNumbers)
        return Verdict::noBaseline;
    if (input.uptimeSinceLastFullRead >= input.maxSkipInterval)
        return Verdict::fullReadDue;
    if (!input.observerActive)
        return Verdict::observerInactive;
    if (!input.allSeatsSubscribed)
        return Verdict::subscriptionsIncomplete;
    if (input.lastReadWasUnread)
        return Verdict::lastReadUnread;
    if (input.dirtySinceLastRead)
        return Verdict::dirty;
    if (*input.currentWindowNumbers != *input.lastObservedWindowNumbers)
        return Verdict::windowSetChanged;
    if (input.seatOnScreenChanged)
        return Verdict::seatOnScreenChanged;
    if (input.hasAbsenceClock)
        return Verdict::absenceClockRunning;
    if (input.hasPhantomCandidate)
        return Verdict::phantomCandidate;
    if (input.lastRoundChanged)
        return Verdict::lastRoundChanged;
    return Verdict::skip;
}

} // namespace wrenfold
