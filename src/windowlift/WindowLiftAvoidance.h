#pragma once

#include "platform/Geometry.h"
#include "platform/Processes.h"
#include "platform/WindowServer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

// The value types and pure rules of window lift: whether a window qualifies, what its lifted frame is, how a
// window's lift session moves on when something is learnt about it, and the easing of animated writes.
// Nothing here touches Accessibility, timers or state; every function may be called from any thread.
//
// Two coordinate spaces occur and are never mixed inside one function. "AppKit" rectangles have their origin
// at the bottom left of the primary display and y up (screen geometry and sessions); "Quartz" rectangles have
// it at the top left and y down (the window list and Accessibility). toQuartz/toAppKit convert either way.
namespace wrenfold::WindowLiftAvoidance {

using platform::Rect;

// The key of every per-window table.
struct WindowKey {
    platform::Pid pid = 0;
    platform::WindowNumber windowNumber = 0;
    auto operator<=>(const WindowKey&) const = default;
};

// The strip's screen as lift sees it (AppKit).
struct Geometry {
    Rect screenFrame;
    Rect visibleFrame;
    double taskbarTop = 0;
    bool operator==(const Geometry&) const = default;
};

// Whether two lengths differ by no more than the tolerance.
bool within(double a, double b, double tolerance);

enum class AbandonReason { reliftLimitReached, writeFailed };
std::string_view nameOf(AbandonReason reason);

struct WriteAttempt {
    std::uint64_t generation = 0;
    std::uint64_t latestObservationGeneration = 0;
    Rect nativeFrame;
    Rect targetFrame;
    int reliftCount = 0;
    int standoffRounds = 0;
    bool operator==(const WriteAttempt&) const = default;
};

struct LiftedSession {
    std::uint64_t generation = 0;
    Rect nativeFrame;
    Rect adjustedFrame;
    int reliftCount = 0;
    double settledAt = 0;
    int standoffRounds = 0;
    bool operator==(const LiftedSession&) const = default;
};

struct AbandonedSession {
    std::uint64_t generation = 0;
    Rect nativeFrame;
    Rect adjustedFrame;
    int reliftCount = 0;
    AbandonReason reason = AbandonReason::writeFailed;
    double abandonedAt = 0;
    int standoffRounds = 0;
    bool operator==(const AbandonedSession&) const = default;
};

struct Idle {
    bool operator==(const Idle&) const = default;
};

// The lift session of one window.
using SessionState = std::variant<WriteAttempt, LiftedSession, AbandonedSession, Idle>;
// "writing(reliftCount:N)", "lifted(reliftCount:N)", "abandoned(reason:R,reliftCount:N)", "idle".
std::string describe(const SessionState& state);
int standoffRoundsOf(const SessionState& state);

enum class FrameClassification { target, native, managedTrajectory, external };
std::string_view nameOf(FrameClassification classification);

enum class RestoreFrameClassification { atDestination, inTransit, elsewhere };

struct UserFrameMemory {
    std::optional<Rect> confirmed;
    Rect candidate;
    double candidateSince = 0;
    bool operator==(const UserFrameMemory&) const = default;
};

struct DoubleClick {
    platform::Point location; // AppKit screen coordinates
    double at = 0;            // uptime of the sample that completed it
    bool operator==(const DoubleClick&) const = default;
};

struct ClickCounterSampler {
    std::optional<std::uint32_t> lastCount;
    std::optional<DoubleClick> pendingClick;
    // The last sampled count of the window manager's title-bar zooms.
    std::optional<std::uint32_t> lastZoomCount;
    bool operator==(const ClickCounterSampler&) const = default;
};

struct EventPollDecision {
    enum class Kind { idle, wait, run };
    Kind kind = Kind::idle;
    double delay = 0; // wait only
    bool operator==(const EventPollDecision&) const = default;
};

// Event-driven polls start no closer than 0.2 s apart; one asked for during a scan is served after it.
struct EventPollCoalescer {
    static constexpr double kSpacing = 0.2;
    bool pending = false;
    std::optional<double> lastStartedAt;

    EventPollDecision request(double now, bool scanInFlight);
    EventPollDecision drain(double now, bool scanInFlight);
    void reset() { *this = {}; }

private:
    EventPollDecision startOrWait(double now);
};

// What the animated write does after a failed step; every frame is the actual frame, in Quartz form.
struct AnimationWriteFailureDecision {
    enum class Kind {
        complete,
        continueFromActual,
        clearSession,
        restartFromNative,
        reliftLimitReached,
        abandonWriteFailed
    };
    Kind kind = Kind::abandonWriteFailed;
    Rect frame;          // every case but abandonWriteFailed
    int reliftCount = 0; // restartFromNative: the next count; reliftLimitReached: the count
    bool operator==(const AnimationWriteFailureDecision&) const = default;
};
std::string describe(const AnimationWriteFailureDecision& decision);

// ---- Geometry

bool isUsableRect(const Rect& rect);
// A negative, infinite or NaN tolerance answers false.
bool isValidTolerance(double tolerance);
Rect convert(const Rect& rect, double primaryScreenHeight); // either way: (x, H - maxY, w, h)
bool isMostlyOnScreen(const Rect& frame, const Geometry& geometry);
bool framesMatch(const Rect& a, const Rect& b, double tolerance);
bool edgesMatch(const Rect& a, const Rect& b, double tolerance);
bool isTileFrame(const Rect& frame, const Geometry& geometry, double tolerance);
// A window filling the visible frame within 12 pt (and mostly on the screen).
bool isZoomedFrame(const Rect& frame, const Geometry& geometry);
std::optional<Rect> liftTarget(const Rect& frame, const Geometry& geometry, bool includesTiles,
                               double clearance);
std::optional<Rect> liftedFrame(const Rect& frame, double bottom);
// The lifted frame of a window that takes heights only in steps of `increment` from its own (a terminal's
// text rows): `target` shortened further, to the first such height at or below it, the top edge kept. None
// when no such height is left; `target` itself when every height is taken (an increment of 1 or less).
std::optional<Rect> liftedInSteps(const Rect& target, const Rect& frame, double increment);

// ---- Session decisions

struct SessionEvent {
    enum class Kind {
        observed,
        writeCompleted,
        writeFailed,
        reliftLimitReached,
        probed,
        invalidated,
        observedAfterDetour
    };
    Kind kind = Kind::observed;
    std::uint64_t generation = 0;
    double at = 0;
    Rect frame;
    Rect target;
    int reliftCount = 0;
    int standoffRounds = 0;

    static SessionEvent observed(std::uint64_t g, double at, Rect frame, Rect target);
    static SessionEvent observedAfterDetour(std::uint64_t g, double at, Rect frame, Rect target, int carried);
    static SessionEvent probed(std::uint64_t g, double at, Rect frame);
    static SessionEvent writeCompleted(std::uint64_t g, double at, Rect frame, int reliftCount);
    static SessionEvent writeFailed(std::uint64_t g, double at, int reliftCount);
    static SessionEvent reliftLimitReached(std::uint64_t g, double at, int reliftCount);
    static SessionEvent invalidated(std::uint64_t g);
};

struct SessionAction {
    enum class Kind { write, abandon, none, clear };
    Kind kind = Kind::none;
    Rect target;                                       // write
    Rect native;                                       // write
    std::uint64_t generation = 0;                      // write
    bool isRelift = false;                             // write
    AbandonReason reason = AbandonReason::writeFailed; // abandon
    bool operator==(const SessionAction&) const = default;
};

struct SessionTransition {
    SessionState state;
    SessionAction action;
    bool operator==(const SessionTransition&) const = default;
};

FrameClassification classify(const Rect& observed, const Rect& native, const Rect& target, double tolerance);
RestoreFrameClassification classifyRestoreFrame(const Rect& observed, const Rect& start,
                                                const Rect& destination, double tolerance);
SessionTransition reduce(const SessionState& state, const SessionEvent& event);

// ---- Progress and easing of animated writes

double remainingProgress(double raw, double start);
double easeInOutCubic(double x);
Rect interpolatedFrame(const Rect& from, const Rect& to, double progress);

// ---- Text of the log lines

// (0.0, 25.0, 1440.0, 875.0): each number in its shortest exact form with at least one fractional digit.
std::string describe(const Rect& rect);
std::string describeNumber(double value);

} // namespace wrenfold::WindowLiftAvoidance
