#pragma once

namespace wrenfold {

// Whether an event read may reuse the last fresh window-list capture instead of taking a new one: only when
// the capture is recent, nothing has happened since that could have changed it, and the application has no
// seat whose absence or first appearance the read must see exactly. Pure.
struct CGSnapshotReuseDecision {
    struct Input {
        bool reuseEnabled = false;
        bool hasCache = false;
        bool cachedCaptureFailed = false;
        // Seconds of uptime since the cached capture's ticket was made.
        double cacheAge = 0;
        bool generationMatches = false;
        bool hasAbsenceClock = false;
        bool hasPhantomCandidate = false;
        bool observerActive = false;
        bool operator==(const Input&) const = default;
    };

    enum class Verdict {
        reuseDisabled,
        noCache,
        cachedCaptureFailed,
        cacheExpired,
        generationMismatch,
        absenceClockRunning,
        phantomCandidate,
        observerInactive,
        reuse,
    };

    // A capture this old (or from a clock that went back) is never reused.
    static constexpr double kMaximumAge = 2.0;

    // The first reason against reuse, in the order of Verdict; `reuse` when there is none.
    static Verdict decide(const Input& input);
};

} // namespace wrenfold
