#pragma once

#include "platform/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Interpolation.h"

#include <optional>

namespace wrenfold::platform::ui {

// A value that moves to its target over an animation, read on the injected clock's media time. Setting a new
// target mid-flight starts from what is shown now, so a retargeted animation never jumps.
template <typename T> class AnimatedValue {
public:
    AnimatedValue(const Clock& clock, T initial) : clock_(&clock), from_(initial), target_(initial) {}

    // Without an animation the value is the target at once.
    void set(T target, std::optional<Animation> animation = std::nullopt) {
        from_ = value();
        target_ = std::move(target);
        animation_ = std::move(animation);
        startedAt_ = clock_->mediaTime();
    }

    T value() const {
        if (!animation_)
            return target_;
        const TimeInterval elapsed = clock_->mediaTime() - startedAt_;
        if (finished(elapsed))
            return target_;
        return interpolate(from_, target_, animation_->progress(elapsed));
    }
    const T& target() const { return target_; }
    bool isAnimating() const { return animation_ && !finished(clock_->mediaTime() - startedAt_); }

private:
    // Media time only moves on, so an animation once finished stays finished: it is dropped, and the value
    // is read without the clock from then on (hundreds of chips' values are read every frame).
    bool finished(TimeInterval elapsed) const {
        if (!animation_->isFinished(elapsed))
            return false;
        animation_.reset();
        return true;
    }

    const Clock* clock_;
    T from_;
    T target_;
    mutable std::optional<Animation> animation_;
    TimeInterval startedAt_ = 0;
};

} // namespace wrenfold::platform::ui
