#include "windowlift/WindowLiftAvoidance.h"

#include <algorithm>
#include <cmath>

// The session reducer: what is learnt of a window moves its session on. The limits of lifting live here: one
// relift in quick succession, and at most two retries of an abandoned window (its stand-off rounds).
namespace wrenfold::WindowLiftAvoidance {

namespace {

constexpr double kTolerance = 2;
// A push back or a retry within this many seconds of settling or abandoning counts as the application's.
constexpr double kQuickSuccession = 1.0;

SessionTransition unchanged(const SessionState& state) {
    return {state, {}};
}

SessionTransition freshWrite(std::uint64_t g, Rect native, Rect target, int reliftCount, int standoffRounds,
                             bool isRelift) {
    return {WriteAttempt{g, g, native, target, reliftCount, standoffRounds},
            SessionAction{SessionAction::Kind::write, target, native, g, isRelift, {}}};
}

SessionTransition abandon(AbandonedSession session) {
    const auto reason = session.reason;
    return {session, SessionAction{SessionAction::Kind::abandon, {}, {}, 0, false, reason}};
}

SessionTransition clear() {
    return {Idle{}, SessionAction{SessionAction::Kind::clear, {}, {}, 0, false, {}}};
}

// A lifted window seen at frame f with target l at t, newer than the session.
SessionTransition pushedBack(const LiftedSession& s, std::uint64_t g, double t, Rect f, Rect l) {
    if (t - s.settledAt <= kQuickSuccession) {
        if (s.reliftCount > 0) {
            return abandon(AbandonedSession{g, f, l, s.reliftCount, AbandonReason::reliftLimitReached, t,
                                            s.standoffRounds});
        }
        return freshWrite(g, f, l, 1, s.standoffRounds, true);
    }
    return freshWrite(g, f, l, 0, 0, false);
}

SessionTransition observed(const SessionState& state, const SessionEvent& e) {
    if (std::holds_alternative<Idle>(state))
        return freshWrite(e.generation, e.frame, e.target, 0, 0, false);
    if (const auto* w = std::get_if<WriteAttempt>(&state)) {
        auto next = *w;
        next.latestObservationGeneration = std::max(next.latestObservationGeneration, e.generation);
        return {next, {}};
    }
    if (const auto* l = std::get_if<LiftedSession>(&state)) {
        if (e.generation <= l->generation)
            return unchanged(state);
        return pushedBack(*l, e.generation, e.at, e.frame, e.target);
    }
    const auto& a = std::get<AbandonedSession>(state);
    if (e.generation < a.generation)
        return unchanged(state);
    if (a.standoffRounds > 1 || e.at - a.abandonedAt <= kQuickSuccession) {
        auto next = a;
        next.generation = e.generation;
        next.nativeFrame = e.frame;
        next.adjustedFrame = e.target;
        return {next, {}};
    }
    return freshWrite(e.generation, e.frame, e.target, 0, a.standoffRounds + 1, false);
}

SessionTransition observedAfterDetour(const SessionState& state, const SessionEvent& e) {
    if (!std::holds_alternative<Idle>(state) || e.standoffRounds < 0 || !isUsableRect(e.frame) ||
        !isUsableRect(e.target)) {
        return unchanged(state);
    }
    if (e.standoffRounds + 1 <= 1)
        return freshWrite(e.generation, e.frame, e.target, 0, 1, false);
    return abandon(
        AbandonedSession{e.generation, e.frame, e.target, 1, AbandonReason::reliftLimitReached, e.at, 2});
}

SessionTransition probed(const SessionState& state, const SessionEvent& e) {
    if (const auto* w = std::get_if<WriteAttempt>(&state)) {
        if (e.generation < w->latestObservationGeneration)
            return unchanged(state);
        if (classify(e.frame, w->nativeFrame, w->targetFrame, kTolerance) == FrameClassification::external)
            return clear();
        auto next = *w;
        next.latestObservationGeneration = e.generation;
        return {next, {}};
    }
    if (const auto* l = std::get_if<LiftedSession>(&state)) {
        if (e.generation < l->generation)
            return unchanged(state);
        switch (classify(e.frame, l->nativeFrame, l->adjustedFrame, kTolerance)) {
        case FrameClassification::target:
        case FrameClassification::managedTrajectory: {
            auto next = *l;
            next.generation = e.generation;
            if (e.at - l->settledAt > kQuickSuccession)
                next.standoffRounds = 0;
            return {next, {}};
        }
        case FrameClassification::external:
            return clear();
        case FrameClassification::native:
            if (e.generation == l->generation)
                return unchanged(state);
            return pushedBack(*l, e.generation, e.at, l->nativeFrame, l->adjustedFrame);
        }
    }
    if (const auto* a = std::get_if<AbandonedSession>(&state)) {
        if (e.generation < a->generation)
            return unchanged(state);
        switch (classify(e.frame, a->nativeFrame, a->adjustedFrame, kTolerance)) {
        case FrameClassification::target:
        case FrameClassification::managedTrajectory: {
            auto next = *a;
            next.generation = e.generation;
            return {next, {}};
        }
        case FrameClassification::external:
            return clear();
        case FrameClassification::native:
            if (a->standoffRounds > 1 || e.at - a->abandonedAt <= kQuickSuccession) {
                auto next = *a;
                next.generation = e.generation;
                return {next, {}};
            }
            return freshWrite(e.generation, a->nativeFrame, a->adjustedFrame, 0, a->standoffRounds + 1,
                              false);
        }
    }
    return unchanged(state);
}

SessionTransition writeEnded(const SessionState& state, const SessionEvent& e) {
    const auto* w = std::get_if<WriteAttempt>(&state);
    if (!w || w->generation != e.generation)
        return unchanged(state);
    const auto generation = std::max(w->generation, w->latestObservationGeneration);
    const int count = std::max(e.reliftCount, w->reliftCount);
    if (e.kind == SessionEvent::Kind::writeCompleted && e.reliftCount >= w->reliftCount &&
        e.reliftCount <= 1 && framesMatch(e.frame, w->targetFrame, kTolerance)) {
        return {
            LiftedSession{generation, w->nativeFrame, w->targetFrame, e.reliftCount, e.at, w->standoffRounds},
            {}};
    }
    const auto reason = e.kind == SessionEvent::Kind::reliftLimitReached ? AbandonReason::reliftLimitReached
                                                                         : AbandonReason::writeFailed;
    return abandon(
        AbandonedSession{generation, w->nativeFrame, w->targetFrame, count, reason, e.at, w->standoffRounds});
}

SessionTransition invalidated(const SessionState& state, const SessionEvent& e) {
    if (const auto* w = std::get_if<WriteAttempt>(&state))
        return e.generation >= w->latestObservationGeneration ? clear() : unchanged(state);
    if (const auto* l = std::get_if<LiftedSession>(&state))
        return e.generation >= l->generation ? clear() : unchanged(state);
    if (const auto* a = std::get_if<AbandonedSession>(&state))
        return e.generation >= a->generation ? clear() : unchanged(state);
    return unchanged(state);
}

} // namespace

FrameClassification classify(const Rect& o, const Rect& n, const Rect& t, double e) {
    if (!isUsableRect(o) || !isUsableRect(n) || !isUsableRect(t) || !isValidTolerance(e))
        return FrameClassification::external;
    if (framesMatch(o, t, e))
        return FrameClassification::target;
    if (framesMatch(o, n, e))
        return FrameClassification::native;
    // Same left edge, width and top as the native frame, the bottom between the native and the lifted bottom.
    if (within(o.minX(), n.minX(), e) && within(o.width(), n.width(), e) && within(o.maxY(), n.maxY(), e) &&
        std::min(n.minY(), t.minY()) <= o.minY() && o.minY() <= std::max(n.minY(), t.minY())) {
        return FrameClassification::managedTrajectory;
    }
    return FrameClassification::external;
}

RestoreFrameClassification classifyRestoreFrame(const Rect& o, const Rect& s, const Rect& d, double e) {
    if (!isUsableRect(o) || !isUsableRect(s) || !isUsableRect(d) || !isValidTolerance(e))
        return RestoreFrameClassification::elsewhere;
    if (framesMatch(o, d, e))
        return RestoreFrameClassification::atDestination;
    const auto between = [e](double value, double a, double b) {
        return value >= std::min(a, b) - e && value <= std::max(a, b) + e;
    };
    if (!between(o.minX(), s.minX(), d.minX()) || !between(o.minY(), s.minY(), d.minY()) ||
        !between(o.width(), s.width(), d.width()) || !between(o.height(), s.height(), d.height())) {
        return RestoreFrameClassification::elsewhere;
    }
    return RestoreFrameClassification::inTransit;
}

SessionTransition reduce(const SessionState& state, const SessionEvent& event) {
    using K = SessionEvent::Kind;
    switch (event.kind) {
    case K::observed:
        if (!isUsableRect(event.frame) || !isUsableRect(event.target))
            return unchanged(state);
        return observed(state, event);
    case K::observedAfterDetour:
        return observedAfterDetour(state, event);
    case K::probed:
        if (!isUsableRect(event.frame))
            return unchanged(state);
        return probed(state, event);
    case K::writeCompleted:
    case K::writeFailed:
    case K::reliftLimitReached:
        return writeEnded(state, event);
    case K::invalidated:
        return invalidated(state, event);
    }
    return unchanged(state);
}

SessionEvent SessionEvent::observed(std::uint64_t g, double at, Rect frame, Rect target) {
    return {Kind::observed, g, at, frame, target, 0, 0};
}
SessionEvent SessionEvent::observedAfterDetour(std::uint64_t g, double at, Rect frame, Rect target,
                                               int carried) {
    return {Kind::observedAfterDetour, g, at, frame, target, 0, carried};
}
SessionEvent SessionEvent::probed(std::uint64_t g, double at, Rect frame) {
    return {Kind::probed, g, at, frame, {}, 0, 0};
}
SessionEvent SessionEvent::writeCompleted(std::uint64_t g, double at, Rect frame, int reliftCount) {
    return {Kind::writeCompleted, g, at, frame, {}, reliftCount, 0};
}
SessionEvent SessionEvent::writeFailed(std::uint64_t g, double at, int reliftCount) {
    return {Kind::writeFailed, g, at, {}, {}, reliftCount, 0};
}
SessionEvent SessionEvent::reliftLimitReached(std::uint64_t g, double at, int reliftCount) {
    return {Kind::reliftLimitReached, g, at, {}, {}, reliftCount, 0};
}
SessionEvent SessionEvent::invalidated(std::uint64_t g) {
    return {Kind::invalidated, g, 0, {}, {}, 0, 0};
}

} // namespace wrenfold::WindowLiftAvoidance
