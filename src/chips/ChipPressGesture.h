#pragma once

#include "platform/Scheduler.h"

#include <functional>
#include <optional>

namespace wrenfold {

namespace platform {
class Clock;
}

// When a chip counts as pressed. A press shows for at least 0.09 s even after a very short click, and a
// watchdog releases it 1 s after it began when the button-up never arrives, so a chip is never left
// shrunk. A pulse flashes the pressed look without a click. Main thread only; the chip owns the flag's
// drawing, this object only sets it and reports each change.
class ChipPressGesture {
public:
    static constexpr platform::TimeInterval kMinimumPress = 0.09;
    static constexpr platform::TimeInterval kWatchdog = 1.0;

    struct Services {
        const platform::Clock& clock;
        platform::Scheduler& scheduler;
        // Off: nothing shows on button-down and a 0.09 s flash follows the button-up.
        bool pressDownMode = true;
    };

    // `onEvent` is called with true when the flag turns on and false when it turns off.
    ChipPressGesture(Services services, std::function<void(bool)> onEvent);
    ~ChipPressGesture() = default;
    ChipPressGesture(const ChipPressGesture&) = delete;
    ChipPressGesture& operator=(const ChipPressGesture&) = delete;

    bool isPressed() const { return isPressed_; }
    // Disabled, presses, releases and pulses change nothing (pending work still releases).
    void setEnabled(bool enabled) { isEnabled_ = enabled; }

    // A pointer event with the button down (the first arrives on button-down).
    void pointerDown();
    void pointerUp();
    void pulse();
    // The chip left the screen, or its slot was hidden by a drag: released at once.
    void cancel();

private:
    void turn(bool on);
    void cancelPendingWork();
    void pressNow();
    void releaseAfter(platform::TimeInterval delay);

    Services services_;
    std::function<void(bool)> onEvent_;
    bool isPressed_ = false;
    bool isEnabled_ = true;
    std::optional<platform::TimeInterval> pressedAt_;
    platform::TimerHandle releaseWork_;
    platform::TimerHandle watchdogWork_;
};

} // namespace wrenfold
