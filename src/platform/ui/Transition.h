#pragma once

#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "platform/ui/Animation.h"

#include <functional>

namespace wrenfold::platform::ui {

// Drives an animation frame by frame on the injected scheduler and clock: each frame hands the progress to
// the view, and the last frame (progress exactly 1) is followed by the completion. Destroying or restarting
// the transition cancels it without a completion, so a view that is gone never receives a frame.
class Transition {
public:
    static constexpr TimeInterval kFrameInterval = 1.0 / 60.0;

    Transition(Scheduler& scheduler, const Clock& clock) : scheduler_(&scheduler), clock_(&clock) {}

    void start(Animation animation, std::function<void(double progress)> onFrame,
               std::function<void()> onComplete = {});
    void cancel() { timer_.cancel(); }
    bool isRunning() const { return timer_.isActive(); }

private:
    Scheduler* scheduler_;
    const Clock* clock_;
    TimerHandle timer_;
};

} // namespace wrenfold::platform::ui
