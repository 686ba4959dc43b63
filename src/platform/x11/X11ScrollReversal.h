#pragma once

#include "platform/EventTaps.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold::platform {
class SystemLog;
}

namespace wrenfold::platform::x11 {

// A pointing device of the X server as the scroll reverser sees it.
struct PointingDevice {
    std::uint16_t id = 0;
    std::string name;
    // Trackpads keep the session's direction; libinput gives only them tapping.
    bool touchpad = false;
    // The device's "libinput Natural Scrolling Enabled", none when it has no such property.
    std::optional<bool> naturalScrolling;
    bool operator==(const PointingDevice&) const = default;
};

// What reversing the wheel does to a session's devices: each wheel device with the property gets the other
// direction; a device without it is named so it can be logged, and left alone. Pure.
struct ScrollReversalPlan {
    struct Write {
        std::uint16_t id = 0;
        bool naturalScrolling = false;
        bool operator==(const Write&) const = default;
    };
    std::vector<Write> reverse;
    // What `reverse` changed back to how it was.
    std::vector<Write> restore;
    std::vector<std::string> withoutProperty;
    bool operator==(const ScrollReversalPlan&) const = default;
};
ScrollReversalPlan planScrollReversal(const std::vector<PointingDevice>& devices);

// The wheel reversed for the whole session on an X server: X clients cannot rewrite another client's scroll
// events, so each wheel device's libinput natural-scrolling property is flipped while the reversal is on and
// put back when it is switched off or destroyed (at quit). Scroll events never reach `onScroll` here: the
// devices scroll the other way themselves.
class X11ScrollReversal final : public ScrollTap {
public:
    // The devices of `display` (the environment's DISPLAY when null), read and reversed at once. The error
    // says why not (no server, no XInput 2).
    static std::expected<std::unique_ptr<X11ScrollReversal>, std::string> open(const char* display,
                                                                               SystemLog& log);
    ~X11ScrollReversal() override;
    X11ScrollReversal(const X11ScrollReversal&) = delete;
    X11ScrollReversal& operator=(const X11ScrollReversal&) = delete;

    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return enabled_; }

    // The session's slave pointing devices, as read at the start.
    const std::vector<PointingDevice>& devices() const { return devices_; }
    // Reads the pointing devices of `connection` now.
    static std::vector<PointingDevice> readDevices(xcb_connection_t* connection);

private:
    X11ScrollReversal(xcb_connection_t* connection, std::vector<PointingDevice> devices);
    void write(const std::vector<ScrollReversalPlan::Write>& writes);

    xcb_connection_t* connection_;
    std::vector<PointingDevice> devices_;
    ScrollReversalPlan plan_;
    bool enabled_ = false;
};

} // namespace wrenfold::platform::x11
