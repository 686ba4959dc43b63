#include "windowlift/WindowLiftAvoidance.h"

#include "windowlift/WindowLiftAvoidanceContext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace wrenfold::WindowLiftAvoidance {

namespace {

bool finite(double value) {
    return std::isfinite(value);
}

double area(const Rect& rect) {
    return rect.width() * rect.height();
}

// The overlap, or nothing when the two do not overlap with a positive area.
std::optional<Rect> overlap(const Rect& a, const Rect& b) {
    const Rect i = a.intersection(b);
    if (i.isEmpty() || i.width() <= 0 || i.height() <= 0)
        return std::nullopt;
    return i;
}

} // namespace

bool within(double a, double b, double tolerance) {
    return std::abs(a - b) <= tolerance;
}

std::string_view nameOf(AbandonReason reason) {
    return reason == AbandonReason::reliftLimitReached ? "reliftLimitReached" : "writeFailed";
}

std::string_view nameOf(FrameClassification classification) {
    switch (classification) {
    case FrameClassification::target:
        return "target";
    case FrameClassification::native:
        return "native";
    case FrameClassification::managedTrajectory:
        return "managedTrajectory";
    case FrameClassification::external:
        return "external";
    }
    return "external";
}

std::string describe(const SessionState& state) {
    if (const auto* w = std::get_if<WriteAttempt>(&state))
        return "writing(reliftCount:" + std::to_string(w->reliftCount) + ")";
    if (const auto* l = std::get_if<LiftedSession>(&state))
        return "lifted(reliftCount:" + std::to_string(l->reliftCount) + ")";
    if (const auto* a = std::get_if<AbandonedSession>(&state)) {
        return "abandoned(reason:" + std::string(nameOf(a->reason)) +
               ",reliftCount:" + std::to_string(a->reliftCount) + ")";
    }
    return "idle";
}

int standoffRoundsOf(const SessionState& state) {
    if (const auto* w = std::get_if<WriteAttempt>(&state))
        return w->standoffRounds;
    if (const auto* l = std::get_if<LiftedSession>(&state))
        return l->standoffRounds;
    if (const auto* a = std::get_if<AbandonedSession>(&state))
        return a->standoffRounds;
    return 0;
}

std::string describe(const AnimationWriteFailureDecision& d) {
    using K = AnimationWriteFailureDecision::Kind;
    switch (d.kind) {
    case K::complete:
        return "complete(actualFrame: " + describe(d.frame) + ")";
    case K::continueFromActual:
        return "continueFromActual(actualFrame: " + describe(d.frame) + ")";
    case K::clearSession:
        return "clearSession(preservingFrame: " + describe(d.frame) + ")";
    case K::restartFromNative:
        return "restartFromNative(nativeFrame: " + describe(d.frame) +
               ", nextReliftCount: " + std::to_string(d.reliftCount) + ")";
    case K::reliftLimitReached:
        return "reliftLimitReached(actualFrame: " + describe(d.frame) +
               ", reliftCount: " + std::to_string(d.reliftCount) + ")";
    case K::abandonWriteFailed:
        return "abandonWriteFailed";
    }
    return "abandonWriteFailed";
}

// ---- Event poll spacing

EventPollDecision EventPollCoalescer::startOrWait(double now) {
    if (lastStartedAt) {
        const double wait = *lastStartedAt + kSpacing - now;
        if (wait > 0.000001)
            return {EventPollDecision::Kind::wait, wait};
    }
    pending = false;
    lastStartedAt = now;
    return {EventPollDecision::Kind::run, 0};
}

EventPollDecision EventPollCoalescer::request(double now, bool scanInFlight) {
    pending = true;
    if (scanInFlight)
        return {};
    return startOrWait(now);
}

EventPollDecision EventPollCoalescer::drain(double now, bool scanInFlight) {
    if (!pending || scanInFlight)
        return {};
    return startOrWait(now);
}

// ---- Geometry

bool isUsableRect(const Rect& r) {
    return finite(r.origin.x) && finite(r.origin.y) && finite(r.size.width) && finite(r.size.height) &&
           r.size.width > 0 && r.size.height > 0;
}

bool isValidTolerance(double tolerance) {
    return finite(tolerance) && tolerance >= 0;
}

Rect convert(const Rect& rect, double primaryScreenHeight) {
    return Rect(rect.minX(), primaryScreenHeight - rect.maxY(), rect.width(), rect.height());
}

bool isMostlyOnScreen(const Rect& frame, const Geometry& geometry) {
    if (!isUsableRect(frame) || !isUsableRect(geometry.screenFrame))
        return false;
    const auto i = overlap(frame, geometry.screenFrame);
    return i && area(*i) >= area(frame) * 0.5;
}

bool framesMatch(const Rect& a, const Rect& b, double tolerance) {
    if (!isUsableRect(a) || !isUsableRect(b) || !isValidTolerance(tolerance))
        return false;
    return within(a.minX(), b.minX(), tolerance) && within(a.minY(), b.minY(), tolerance) &&
           within(a.width(), b.width(), tolerance) && within(a.height(), b.height(), tolerance);
}

bool edgesMatch(const Rect& a, const Rect& b, double tolerance) {
    if (!isUsableRect(a) || !isUsableRect(b) || !isValidTolerance(tolerance))
        return false;
    return within(a.minX(), b.minX(), tolerance) && within(a.maxX(), b.maxX(), tolerance) &&
           within(a.minY(), b.minY(), tolerance) && within(a.maxY(), b.maxY(), tolerance);
}

bool isTileFrame(const Rect& frame, const Geometry& geometry, double tolerance) {
    const Rect& v = geometry.visibleFrame;
    if (!isMostlyOnScreen(frame, geometry) || !isUsableRect(v) || !isValidTolerance(tolerance))
        return false;
    if (!within(frame.minY(), v.minY(), tolerance))
        return false;
    if (frame.minX() < v.minX() - tolerance || frame.maxX() > v.maxX() + tolerance ||
        frame.maxY() > v.maxY() + tolerance) {
        return false;
    }
    // The height has no tolerance: a tile is at least 30 % of the visible height.
    if (frame.width() < v.width() * 0.25 - tolerance || frame.height() < v.height() * 0.3)
        return false;
    return within(frame.maxY(), v.maxY(), tolerance) || within(frame.minX(), v.minX(), tolerance) ||
           within(frame.maxX(), v.maxX(), tolerance);
}

bool isZoomedFrame(const Rect& frame, const Geometry& geometry) {
    return isMostlyOnScreen(frame, geometry) && edgesMatch(frame, geometry.visibleFrame, 12);
}

std::optional<Rect> liftTarget(const Rect& frame, const Geometry& geometry, bool includesTiles,
                               double clearance) {
    const bool qualifies =
        isZoomedFrame(frame, geometry) || (includesTiles && isTileFrame(frame, geometry, 12));
    if (!qualifies || !isValidTolerance(clearance) || !finite(geometry.taskbarTop))
        return std::nullopt;
    const double bottom =
        std::max({frame.minY(), geometry.visibleFrame.minY(), geometry.taskbarTop + clearance});
    return liftedFrame(frame, bottom);
}

std::optional<Rect> liftedInSteps(const Rect& target, const Rect& frame, double increment) {
    if (!(increment > 1) || !finite(increment))
        return target;
    // A cut of a whole number of steps is not taken for one step more by a rounding error.
    const double steps = std::ceil((frame.height() - target.height()) / increment - 1e-6);
    return liftedFrame(frame, frame.maxY() - (frame.height() - steps * increment));
}

std::optional<Rect> liftedFrame(const Rect& frame, double bottom) {
    if (!isUsableRect(frame) || !finite(bottom))
        return std::nullopt;
    if (!(frame.minY() + 2 < bottom && bottom < frame.maxY() - 2))
        return std::nullopt;
    // The top edge stays: a lift shortens the window, it never moves it up as a whole.
    return Rect(frame.minX(), bottom, frame.width(), frame.maxY() - bottom);
}

// ---- Easing

double remainingProgress(double raw, double start) {
    if (!finite(raw) || !finite(start))
        return 0;
    const double r = std::clamp(raw, 0.0, 1.0);
    const double s = std::clamp(start, 0.0, 1.0);
    if (s >= 1)
        return 1;
    const double q = (r - s) / (1 - s);
    return std::isnan(q) ? 0 : std::clamp(q, 0.0, 1.0);
}

double easeInOutCubic(double x) {
    if (!finite(x) || x < 0)
        return 0;
    if (x >= 1)
        return 1;
    if (x < 0.5)
        return 4 * x * x * x;
    const double t = 2 - 2 * x;
    return 1 - t * t * t / 2;
}

Rect interpolatedFrame(const Rect& from, const Rect& to, double progress) {
    const double e = easeInOutCubic(progress);
    return Rect(from.minX() + (to.minX() - from.minX()) * e, from.minY() + (to.minY() - from.minY()) * e,
                from.width() + (to.width() - from.width()) * e,
                from.height() + (to.height() - from.height()) * e);
}

// ---- Text

std::string describeNumber(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (finite(value) && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string describe(const Rect& rect) {
    return "(" + describeNumber(rect.origin.x) + ", " + describeNumber(rect.origin.y) + ", " +
           describeNumber(rect.size.width) + ", " + describeNumber(rect.size.height) + ")";
}

} // namespace wrenfold::WindowLiftAvoidance

namespace wrenfold {

WindowLiftAvoidanceContext WindowLiftAvoidanceHost::contextFor(const platform::Rect& screenCGFrame,
                                                               const platform::Rect& visibleCGFrame,
                                                               double primaryScreenHeight,
                                                               double panelHeight) {
    using WindowLiftAvoidance::convert;
    const auto screen = convert(screenCGFrame, primaryScreenHeight);
    return WindowLiftAvoidanceContext{
        {screen, convert(visibleCGFrame, primaryScreenHeight), screen.minY() + 8 + panelHeight},
        screenCGFrame,
        visibleCGFrame,
        primaryScreenHeight};
}

} // namespace wrenfold
