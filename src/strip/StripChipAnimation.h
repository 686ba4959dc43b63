#pragma once

#include "chips/ChipPressGesture.h"
#include "platform/Scheduler.h"
#include "platform/ui/AnimatedValue.h"
#include "strip/VuzeStripView.h"

#include <functional>
#include <optional>

namespace wrenfold {

// The animated values of one chip, kept while its entry exists.
struct VuzeStripView::ChipAnimation {
    platform::ui::AnimatedValue<double> hover;
    platform::ui::AnimatedValue<double> quietScale;
    platform::ui::AnimatedValue<double> press;
    // The shelf's and the Trash's drop-target look: 0 idle, 1 while dragged files hover it.
    platform::ui::AnimatedValue<double> drop;
    std::optional<platform::ui::AnimatedValue<double>> labelBox;
    // Coming and going: 0 gone, 1 in place; the landing grow; the shift from the previous slot.
    platform::ui::AnimatedValue<double> appear;
    platform::ui::AnimatedValue<double> landing;
    platform::ui::AnimatedValue<double> slide;
    platform::ui::AnimatedValue<double> lift;
    platform::TimerHandle entrance;
    // A launching application's icon rises and falls every 0.25 s: 1 raised, 0 resting.
    platform::ui::AnimatedValue<double> bounce;
    platform::TimerHandle bounceTimer;
    bool bounceUp = false;
    ChipPressGesture gesture;

    ChipAnimation(const platform::Clock& clock, platform::Scheduler& scheduler, bool pressDownMode,
                  std::function<void(bool)> onPress)
        : hover(clock, 0), quietScale(clock, 1), press(clock, 1), drop(clock, 0), appear(clock, 1),
          landing(clock, 1), slide(clock, 0), lift(clock, 0), bounce(clock, 0),
          gesture({clock, scheduler, pressDownMode}, std::move(onPress)) {}

    bool isAnimating() const {
        return hover.isAnimating() || quietScale.isAnimating() || press.isAnimating() || drop.isAnimating() ||
               (labelBox && labelBox->isAnimating()) || appear.isAnimating() || landing.isAnimating() ||
               slide.isAnimating() || lift.isAnimating() || entrance.isActive() || bounce.isAnimating() ||
               bounceTimer.isActive();
    }
};

} // namespace wrenfold
