#pragma once

#include "platform/Time.h"
#include "platform/ui/Spring.h"
#include "platform/ui/TimingCurve.h"

#include <variant>

namespace wrenfold::platform::ui {

// How a change moves over time: a timing curve over a fixed duration, or a spring that ends when it
// settles. Pure: the caller supplies the elapsed time from its clock.
class Animation {
public:
    static Animation timed(TimeInterval duration, TimingCurve curve) {
        return Animation(Timed{duration, curve});
    }
    static Animation linear(TimeInterval duration) { return timed(duration, TimingCurve::linear()); }
    static Animation easeIn(TimeInterval duration) { return timed(duration, TimingCurve::easeIn()); }
    static Animation easeOut(TimeInterval duration) { return timed(duration, TimingCurve::easeOut()); }
    static Animation easeInOut(TimeInterval duration) { return timed(duration, TimingCurve::easeInOut()); }
    static Animation spring(TimeInterval response, double dampingFraction) {
        return Animation(Spring(response, dampingFraction));
    }

    TimeInterval duration() const;
    // The fraction of the change shown at `elapsed` seconds (a spring may pass 1); exactly 1 once finished.
    double progress(TimeInterval elapsed) const;
    bool isFinished(TimeInterval elapsed) const { return elapsed >= duration(); }

private:
    struct Timed {
        TimeInterval duration;
        TimingCurve curve;
    };
    explicit Animation(std::variant<Timed, Spring> body) : body_(std::move(body)) {}

    std::variant<Timed, Spring> body_;
};

} // namespace wrenfold::platform::ui
