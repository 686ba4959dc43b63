#pragma once

#include "platform/Scheduler.h"

#include <functional>
#include <variant>

namespace wrenfold {

// What the capsule's scroll input makes of scroll events.
struct DrawerCapsuleScrollEvent {
    enum class Kind { step, drag, dragEnded };
    Kind kind;
    // step: +1 towards the next page, -1 towards the previous; drag: the vertical delta unchanged.
    double value = 0;

    bool operator==(const DrawerCapsuleScrollEvent&) const = default;
};

// One scroll event as the capsule sees it.
struct DrawerCapsuleScrollSample {
    enum class Phase { none, began, changed, ended, cancelled };
    // `none` is a wheel notch; the others belong to a trackpad swipe.
    Phase phase = Phase::none;
    bool momentum = false;
    double deltaX = 0;
    double deltaY = 0;
    // Seconds since system start.
    double timestamp = 0;
};

// Turns scroll events into paging events: one rate-limited step per wheel notch, a drag per trackpad delta
// and exactly one dragEnded per swipe. A watchdog ends a swipe whose end never arrives once the pointer has
// left the capsule.
class DrawerCapsuleScrollInput {
public:
    static constexpr double kStepInterval = 0.12;
    static constexpr platform::TimeInterval kWatchdogInterval = 0.3;

    using Sink = std::function<void(const DrawerCapsuleScrollEvent&)>;
    DrawerCapsuleScrollInput(platform::Scheduler& scheduler, std::function<bool()> pointerInside, Sink sink);

    // Only mostly vertical scrolls are claimed, so horizontal ones reach what lies below.
    bool claims(double deltaX, double deltaY) const;
    void handle(const DrawerCapsuleScrollSample& sample);
    // Disabling during a swipe still ends it, so the pager settles.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isTracking() const { return isTracking_; }
    void endTracking();

private:
    void armWatchdog();
    void watchdogFired();

    platform::Scheduler& scheduler_;
    std::function<bool()> pointerInside_;
    Sink sink_;
    bool enabled_ = true;
    bool isTracking_ = false;
    bool hasStepped_ = false;
    double lastStepTime_ = 0;
    platform::TimerHandle watchdog_;
};

} // namespace wrenfold
