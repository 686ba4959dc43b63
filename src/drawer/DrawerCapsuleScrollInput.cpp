#include "drawer/DrawerCapsuleScrollInput.h"

#include <cmath>

namespace wrenfold {

using Kind = DrawerCapsuleScrollEvent::Kind;
using Phase = DrawerCapsuleScrollSample::Phase;

DrawerCapsuleScrollInput::DrawerCapsuleScrollInput(platform::Scheduler& scheduler,
                                                   std::function<bool()> pointerInside, Sink sink)
    : scheduler_(scheduler), pointerInside_(std::move(pointerInside)), sink_(std::move(sink)) {}

bool DrawerCapsuleScrollInput::claims(double deltaX, double deltaY) const {
    return enabled_ && std::abs(deltaY) >= std::abs(deltaX);
}

void DrawerCapsuleScrollInput::handle(const DrawerCapsuleScrollSample& sample) {
    // Inertial scrolling never pages.
    if (!enabled_ || sample.momentum)
        return;
    if (sample.phase != Phase::none) {
        if (sample.phase == Phase::began)
            isTracking_ = true;
        if (!isTracking_)
            return;
        if (sample.phase == Phase::ended || sample.phase == Phase::cancelled) {
            endTracking();
            return;
        }
        if (sample.deltaY != 0)
            sink_({Kind::drag, sample.deltaY});
        armWatchdog();
        return;
    }
    if (sample.deltaY == 0)
        return;
    // The first notch always passes; then at most one step per interval, however fast the wheel turns.
    if (hasStepped_ && sample.timestamp < lastStepTime_ + kStepInterval)
        return;
    hasStepped_ = true;
    lastStepTime_ = sample.timestamp;
    sink_({Kind::step, sample.deltaY > 0 ? -1.0 : 1.0});
}

void DrawerCapsuleScrollInput::setEnabled(bool enabled) {
    const bool wasEnabled = enabled_;
    enabled_ = enabled;
    if (wasEnabled && !enabled)
        endTracking();
}

void DrawerCapsuleScrollInput::endTracking() {
    watchdog_.cancel();
    if (!isTracking_)
        return;
    isTracking_ = false;
    sink_({Kind::dragEnded});
}

void DrawerCapsuleScrollInput::armWatchdog() {
    watchdog_ = scheduler_.after(kWatchdogInterval, [this] { watchdogFired(); });
}

void DrawerCapsuleScrollInput::watchdogFired() {
    // A swipe stays open while the pointer rests on the capsule.
    if (pointerInside_ && pointerInside_())
        armWatchdog();
    else
        endTracking();
}

} // namespace wrenfold
