#include "platform/ui/Transition.h"

#include <memory>

namespace wrenfold::platform::ui {

void Transition::start(Animation animation, std::function<void(double progress)> onFrame,
                       std::function<void()> onComplete) {
    timer_.cancel();
    const TimeInterval startedAt = clock_->mediaTime();
    onFrame(animation.progress(0));
    if (animation.isFinished(0)) {
        if (onComplete)
            onComplete();
        return;
    }
    timer_ = scheduler_->every(kFrameInterval, [this, startedAt, animation, onFrame = std::move(onFrame),
                                                onComplete = std::move(onComplete)] {
        const TimeInterval elapsed = clock_->mediaTime() - startedAt;
        const bool finished = animation.isFinished(elapsed);
        // Stop first: the callbacks may start the next transition on this same object.
        if (finished)
            timer_.cancel();
        onFrame(animation.progress(elapsed));
        if (finished && onComplete)
            onComplete();
    });
}

} // namespace wrenfold::platform::ui
