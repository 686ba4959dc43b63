#pragma once

#include "platform/Geometry.h"
#include "platform/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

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
    // False while the tap can change nothing of the session (no device it acts on is connected).
    virtual bool reachesAnyDevice() const { return true; }
};

// The kinds of input a listening tap sees, numbered as the system numbers them.
enum class InputEventType : std::uint32_t {
    leftMouseDown = 1,
    keyDown = 10,
    rotate = 18,
    beginGesture = 19,
    endGesture = 20,
    gesture = 29,
    magnify = 30,
    swipe = 31,
    smartMagnify = 32,
};

// One finger on a trackpad, its position normalized to the trackpad (0 to 1 on both axes).
struct TouchSample {
    enum class Phase { began, moved, stationary, ended, cancelled };
    Phase phase = Phase::began;
    double normalizedX = 0;
    double normalizedY = 0;
    bool operator==(const TouchSample&) const = default;
};

// One observed input event. Locations are in window-server coordinates; flags are the system's modifier
// bits (Shift 0x20000, Control 0x40000, Option 0x80000, Command 0x100000, ...).
struct InputEvent {
    InputEventType type = InputEventType::keyDown;
    Point location;
    std::uint64_t flags = 0;
    std::uint16_t keyCode = 0;
    bool isAutorepeat = false;
    // Every touch of a gesture event.
    std::vector<TouchSample> touches;
};

// A key and the modifier bits held with it (of Shift, Control, Option, Command, numeric pad, Help and Fn).
struct KeyCombination {
    std::uint16_t keyCode = 0;
    std::uint64_t flags = 0;
    bool operator==(const KeyCombination&) const = default;
};

// The system's full-screen key combination, Control+Command+F.
inline constexpr KeyCombination kSystemFullScreenKeys{3, 0x40000 | 0x100000};

// How a listening tap's callback gets work done on the main thread while the event it holds waits.
class TapHandOff {
public:
    virtual ~TapHandOff() = default;
    // Queues `work` for the main thread and waits until it has run or `timeout` seconds have passed; false
    // on time-out (the work stays queued and runs when the main thread gets to it).
    virtual bool runOnMain(std::function<void()> work, TimeInterval timeout) = 0;
};

// A running listening tap on its own thread. Destroying it stops that thread and joins it: no callback
// runs afterwards.
class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    // False while the tap can change nothing of the session (no device it acts on is connected).
    virtual bool reachesAnyDevice() const { return true; }
};

// Session-wide input taps.
class EventTaps {
public:
    virtual ~EventTaps() = default;
    // A listening tap on left clicks, key presses and trackpad gestures: it sees each event before the
    // system acts on it and passes it on unchanged. Callbacks run on the tap's thread. Nothing when no tap
    // can be created (no permission, no such facility on this desktop).
    virtual std::unique_ptr<InputTap>
    tapInput(std::function<void(const InputEvent&, TapHandOff&)> /*onEvent*/,
             std::function<void(TapDisableReason)> /*onDisabled*/) {
        return nullptr;
    }
    // The key combinations that make the front window full screen on this desktop: the system's, and any
    // its applications use besides.
    virtual std::vector<KeyCombination> fullScreenKeys() const { return {kSystemFullScreenKeys}; }
    // An active tap on scroll-wheel events: `onScroll` may rewrite each event before any application sees it.
    // Nothing when no tap can be created (no permission, no such facility).
    virtual std::unique_ptr<ScrollTap> tapScrollWheel(std::function<void(ScrollWheelEvent&)> onScroll,
                                                      std::function<void(TapDisableReason)> onDisabled) = 0;
};

} // namespace wrenfold::platform
