#pragma once

#include "platform/WindowServer.h"
#include <cstdint>

namespace wrenfold {

// Whether the periodic pass may leave an application unread this time, or why it must read it. Pure.
struct PeriodicReconcileSkipDecision {
    struct Input {
        bool captureFailed = false;
        // The application's listed numbers and those its gate last observed, where they are kept: the pass
        // asks at rest of every application, and copying both sets cost more than comparing them. Never null.
        const platform::WindowNumberSet* currentWindowNumbers = nullptr;
        // Null before the application's first readable round.
        const platform::WindowNumberSet* lastObservedWindowNumbers = nullptr;
        bool dirtySinceLastRead = true;
        bool hasAbsenceClock = false;
        bool hasPhantomCandidate = false;
        bool lastReadWasUnread = true;
        bool lastRoundChanged = true;
        bool observerActive = false;
        bool allSeatsSubscribed = false;
        double uptimeSinceLastFullRead = 0;
        double maxSkipInterval = 30.0;
        bool seatOnScreenChanged = false;
    };

    enum class Verdict {
        captureFailed,
        noBaseline,
        fullReadDue,
        observerInactive,
        subscriptionsIncomplete,
        lastReadUnread,
        dirty,
        windowSetChanged,
        absenceClockRunning,
        phantomCandidate,
        lastRoundChanged,
        seatOnScreenChanged,
        skip,
    };

    // The first reason that applies, in the order of the verdicts (the on-screen change comes right after the
    // window set); `skip` only when none does.
    static Verdict decide(const Input& input);
};

} // namespace wrenfold
