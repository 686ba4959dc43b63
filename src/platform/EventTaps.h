#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace wrenfold::platform {

// The deltas of one scroll-wheel event as an active tap may rewrite them.
struct ScrollWheelEvent {
    // A trackpad or other continuous device; a wheel mouse is not.
    bool isContinuous = false;
    std::int64_t deltaAxis1 = 0;
    std::int64_t deltaAxis2 = 0;
    std::int64_t pointDeltaAxis1 = 0;
    std::int64_t pointDeltaAxis2 = 0;
    double fixedDeltaAxis1 = 0;
    double fixedDeltaAxis2 = 0;
    bool operator==(const ScrollWheelEvent&) const = default;
};

// Why the system switched a tap off: its callback was too slow, or user input did.
enum class TapDisableReason : std::uint32_t { timeout = 0xFFFFFFFEu, userInput = 0xFFFFFFFFu };

// A running session-wide tap. Its callbacks run on the tap's own thread; destroying the tap stops that thread
// and joins it (bounded), so no callback runs afterwards.
class ScrollTap {
public:
    virtual ~ScrollTap() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
};

// Session-wide input taps.
class EventTaps {
public:
    virtual ~EventTaps() = default;
    // An active tap on scroll-wheel events: `onScroll` may rewrite each event before any application sees it.
    // Nothing when no tap can be created (no permission, no such facility).
    virtual std::unique_ptr<ScrollTap> tapScrollWheel(std::function<void(ScrollWheelEvent&)> onScroll,
                                                      std::function<void(TapDisableReason)> onDisabled) = 0;
};

} // namespace wrenfold::platform
