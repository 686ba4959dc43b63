#include "chips/ChipPressGesture.h"

#include "platform/Clock.h"

namespace wrenfold {

ChipPressGesture::ChipPressGesture(Services services, std::function<void(bool)> onEvent)
    : services_(services), onEvent_(std::move(onEvent)) {}

void ChipPressGesture::turn(bool on) {
    if (isPressed_ == on) {
        return;
    }
    isPressed_ = on;
    if (onEvent_) {
        onEvent_(on);
    }
}

void ChipPressGesture::cancelPendingWork() {
    releaseWork_.cancel();
    watchdogWork_.cancel();
}

void ChipPressGesture::pressNow() {
    cancelPendingWork();
    pressedAt_ = services_.clock.uptime();
    turn(true);
}

void ChipPressGesture::releaseAfter(platform::TimeInterval delay) {
    watchdogWork_.cancel();
    releaseWork_ = services_.scheduler.after(delay, [this] { turn(false); });
}

void ChipPressGesture::pointerDown() {
    // Only the first event of a gesture counts; after the watchdog fired, the next one presses anew.
    if (!isEnabled_ || !services_.pressDownMode || isPressed_) {
        return;
    }
    pressNow();
    watchdogWork_ = services_.scheduler.after(kWatchdog, [this] { turn(false); });
}

void ChipPressGesture::pointerUp() {
    if (!isEnabled_) {
        return;
    }
    if (!services_.pressDownMode) {
        pressNow();
        releaseAfter(kMinimumPress);
        return;
    }
    if (!isPressed_) {
        return;
    }
    const auto now = services_.clock.uptime();
    const auto remaining =
        pressedAt_ && *pressedAt_ <= now ? kMinimumPress - (now - *pressedAt_) : kMinimumPress;
    if (remaining > 0) {
        releaseAfter(remaining);
    } else {
        cancelPendingWork();
        turn(false);
    }
}

void ChipPressGesture::pulse() {
    if (!isEnabled_) {
        return;
    }
    pressNow();
    releaseAfter(kMinimumPress);
}

void ChipPressGesture::cancel() {
    cancelPendingWork();
    turn(false);
}

} // namespace wrenfold
