#pragma once

#include "platform/EventTaps.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace wrenfold::platform {

// Simulated taps: the test scrolls, and every enabled tap sees the event in order of creation, synchronously
// (standing in for the tap thread). Creation can be refused.
//
// Input taps run on a thread of their own each, as real ones do. send() hands the event to every enabled
// input tap and, while their callbacks run, does the main thread's part: it runs the work they hand off.
// With `mainThreadStalled` the main thread stands for one too busy to answer: every hand-off times out and
// its work runs only after the callbacks have let their events go.
class SimEventTaps final : public EventTaps {
public:
    ~SimEventTaps() override;

    std::unique_ptr<ScrollTap> tapScrollWheel(std::function<void(ScrollWheelEvent&)> onScroll,
                                              std::function<void(TapDisableReason)> onDisabled) override;

    // The event as applications receive it.
    ScrollWheelEvent scroll(ScrollWheelEvent event);
    // The system switches every tap off and tells it why.
    void disableTaps(TapDisableReason reason);
    void setRefusesTaps(bool refuses) { refuses_ = refuses; }
    std::size_t liveTaps() const;

    std::unique_ptr<InputTap> tapInput(std::function<void(const InputEvent&, TapHandOff&)> onEvent,
                                       std::function<void(TapDisableReason)> onDisabled) override;
    // Main thread: delivers the event to every enabled input tap and returns once each has let it go.
    void send(const InputEvent& event);
    // Main thread: the system switches every input tap off; each hears why on its own thread.
    void disableInputTaps(TapDisableReason reason);
    std::size_t liveInputTaps() const;
    bool mainThreadStalled = false;

private:
    class Tap;
    class Input;
    friend class Tap;
    friend class Input;
    // Runs hand-offs until every input tap has finished what it was given.
    void serveUntilIdle();

    mutable std::mutex mutex_;
    std::vector<Tap*> taps_;
    bool refuses_ = false;

    // The input taps and the main-thread work they hand off, under their own lock.
    mutable std::mutex inputMutex_;
    std::condition_variable inputChanged_;
    std::vector<Input*> inputs_;
    struct HandOff {
        std::function<void()> work;
        bool done = false;
        bool timedOut = false;
    };
    std::deque<std::shared_ptr<HandOff>> handOffs_;
    std::vector<std::function<void()>> lateWork_;
};

} // namespace wrenfold::platform
