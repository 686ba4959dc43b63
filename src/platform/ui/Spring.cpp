#include "platform/ui/Spring.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace wrenfold::platform::ui {
namespace {

constexpr double kSettleTolerance = 1e-3;
constexpr TimeInterval kLongestSettle = 10.0;
// The scan step for the settling time: finer than any frame, so a spring never snaps visibly.
constexpr TimeInterval kSettleStep = 1.0 / 600.0;

} // namespace

Spring::Spring(TimeInterval response, double dampingFraction)
    : response_(std::max(response, 1e-3)), dampingFraction_(std::max(dampingFraction, 0.0)),
      omega_(2 * std::numbers::pi / response_) {
    // The scan below costs thousands of exponentials, and the strip makes its springs anew for every
    // change it animates, always from the same few constants: each pair's answer is kept.
    struct Settled {
        TimeInterval response;
        double dampingFraction;
        TimeInterval duration;
    };
    constexpr std::size_t kKept = 32;
    thread_local std::vector<Settled> settled;
    const auto known = std::ranges::find_if(settled, [this](const Settled& entry) {
        return entry.response == response_ && entry.dampingFraction == dampingFraction_;
    });
    if (known != settled.end()) {
        settlingDuration_ = known->duration;
        return;
    }
    // The last moment the spring is still outside the tolerance, scanning back from the longest settle. The
    // scan's moments after the envelope has fallen within the tolerance cannot be outside: stepped over
    // rather than evaluated, on the same grid, which leaves the answer as the full scan's.
    const TimeInterval within = surelyWithinAfter();
    TimeInterval lastOutside = 0;
    for (TimeInterval t = kLongestSettle; t > 0; t -= kSettleStep) {
        if (t > within)
            continue;
        if (std::abs(displacement(t)) >= kSettleTolerance) {
            lastOutside = t;
            break;
        }
    }
    settlingDuration_ = lastOutside == 0 ? 0 : std::min(lastOutside + kSettleStep, kLongestSettle);
    if (settled.size() == kKept)
        settled.clear();
    settled.push_back({response_, dampingFraction_, settlingDuration_});
}

// A moment after which the displacement's envelope, C·e^(−k·t), stays below half the tolerance (the half a
// margin for the evaluation's rounding); infinite for an undamped spring.
TimeInterval Spring::surelyWithinAfter() const {
    const double zeta = dampingFraction_;
    double scale = 0;
    double decay = 0;
    if (zeta < 1) {
        // |a·cos + b·sin| ≤ √(a² + b²), here 1/√(1 − ζ²).
        scale = 1 / std::sqrt(1 - zeta * zeta);
        decay = zeta * omega_;
    } else if (zeta == 1) {
        // (1 + u)·e^(−u) ≤ (2/√e)·e^(−u/2), the factor's largest value at u = 1.
        scale = 1.22;
        decay = omega_ / 2;
    } else {
        const double root = std::sqrt(zeta * zeta - 1);
        const double r1 = -omega_ * (zeta - root);
        const double r2 = -omega_ * (zeta + root);
        const double a = r2 / (r1 - r2);
        scale = std::abs(a) + std::abs(-1 - a);
        decay = -r1;
    }
    if (!(decay > 0) || !std::isfinite(scale))
        return std::numeric_limits<TimeInterval>::infinity();
    return std::log(scale / (kSettleTolerance / 2)) / decay;
}

// The distance from the target, starting at −1 and at rest.
double Spring::displacement(TimeInterval t) const {
    const double x0 = -1;
    const double zeta = dampingFraction_;
    if (zeta < 1) {
        const double omegaD = omega_ * std::sqrt(1 - zeta * zeta);
        return std::exp(-zeta * omega_ * t) *
               (x0 * std::cos(omegaD * t) + (zeta * omega_ * x0 / omegaD) * std::sin(omegaD * t));
    }
    if (zeta == 1)
        return std::exp(-omega_ * t) * (x0 + omega_ * x0 * t);
    const double root = std::sqrt(zeta * zeta - 1);
    const double r1 = -omega_ * (zeta - root);
    const double r2 = -omega_ * (zeta + root);
    const double a = (-r2 * x0) / (r1 - r2);
    return a * std::exp(r1 * t) + (x0 - a) * std::exp(r2 * t);
}

double Spring::progress(TimeInterval elapsed) const {
    if (!(elapsed > 0))
        return 0;
    if (elapsed >= settlingDuration_)
        return 1;
    return 1 + displacement(elapsed);
}

} // namespace wrenfold::platform::ui
