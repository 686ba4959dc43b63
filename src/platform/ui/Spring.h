#pragma once

#include "platform/Time.h"

namespace wrenfold::platform::ui {

// A damped spring moving a value from 0 to 1, given as designers give it: the response (the period of the
// undamped oscillation, in seconds) and the damping fraction (1 is critically damped, below 1 overshoots).
// Unit mass: stiffness = (2π / response)², damping = 4π · fraction / response.
class Spring {
public:
    Spring(TimeInterval response, double dampingFraction);

    // The spring's position at `elapsed` seconds after release, starting at rest at 0; exactly 1 once
    // settled.
    double progress(TimeInterval elapsed) const;
    // When the spring stays within 1/1000 of its target for good (at most 10 s, so an undamped spring ends).
    TimeInterval settlingDuration() const { return settlingDuration_; }

    TimeInterval response() const { return response_; }
    double dampingFraction() const { return dampingFraction_; }

private:
    double displacement(TimeInterval t) const;
    TimeInterval surelyWithinAfter() const;

    TimeInterval response_;
    double dampingFraction_;
    double omega_;
    TimeInterval settlingDuration_ = 0;
};

} // namespace wrenfold::platform::ui
