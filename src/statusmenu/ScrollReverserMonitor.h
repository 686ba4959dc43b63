#pragma once

#include "fullscreen/FullscreenEventTapRecoveryPolicy.h"
#include "platform/EventTaps.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace wrenfold {

namespace platform {
class Clock;
class SystemLog;
} // namespace platform

// Every delta negated; the smallest integer saturates to the largest, and 0.0 becomes -0.0.
platform::ScrollWheelEvent negatedScrollDeltas(const platform::ScrollWheelEvent& event);

// Reverses wheel-mouse scrolling for the whole session through an active scroll tap; trackpads keep the
// system's direction. A tap the system switches off is switched back on by the recovery policy. The tap's
// callbacks run on its own thread; stop() ends and joins it.
class ScrollReverserMonitor {
public:
    struct Services {
        platform::EventTaps& taps;
        const platform::Clock& clock;
        platform::SystemLog& log;
        // The trace switch, read once per process: the first 10 events of each start print one line here.
        bool traces = false;
        std::function<void(const std::string&)> printLine;
    };

    explicit ScrollReverserMonitor(Services services);
    ~ScrollReverserMonitor();

    void start();
    void stop();
    // True only while a tap exists and is switched on.
    bool isRunning() const;
    // False without a tap, or while the tap reaches no connected device.
    bool reachesAnyDevice() const { return tap_ && tap_->reachesAnyDevice(); }

private:
    void reverse(platform::ScrollWheelEvent& event);
    void handleTapDisabled(platform::TapDisableReason reason);

    Services services_;
    std::unique_ptr<platform::ScrollTap> tap_;
    std::mutex recoveryMutex_;
    FullscreenEventTapRecoveryPolicy recoveryPolicy_;
    std::atomic<int> traceRemaining_ = 10;
};

} // namespace wrenfold
