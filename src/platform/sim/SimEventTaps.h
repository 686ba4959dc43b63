#pragma once

#include "platform/EventTaps.h"

#include <mutex>
#include <vector>

namespace wrenfold::platform {

// Simulated taps: the test scrolls, and every enabled tap sees the event in order of creation, synchronously
// (standing in for the tap thread). Creation can be refused.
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

private:
    class Tap;
    friend class Tap;
    mutable std::mutex mutex_;
    std::vector<Tap*> taps_;
    bool refuses_ = false;
};

} // namespace wrenfold::platform
