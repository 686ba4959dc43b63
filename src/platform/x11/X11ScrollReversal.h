#pragma once

#include "platform/EventTaps.h"
#include "platform/x11/X11SessionEvents.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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
// The devices `read` with each one `known` holds (the same id and name) at the value known of it: a device
// read again while reversed reads the value the reversal gave it, not its own.
std::vector<PointingDevice> withKnownValues(std::vector<PointingDevice> read,
                                            const std::vector<PointingDevice>& known);

// What a reversal keeps on disk while it has devices reversed: each one's own value, by name, so that the
// next start puts back what a reversal that never ended (a killed process) left reversed.
struct ReversedDevice {
    std::string name;
    bool naturalScrolling = false;
    bool operator==(const ReversedDevice&) const = default;
};
std::string reversalRecordText(const std::vector<ReversedDevice>& devices);
// None when the text is not such a record.
std::optional<std::vector<ReversedDevice>> parseReversalRecord(std::string_view text);
// The writes that give each device of `devices` named in `record` its own value back, where it has another.
std::vector<ScrollReversalPlan::Write> leftOverWrites(const std::vector<PointingDevice>& devices,
                                                      const std::vector<ReversedDevice>& record);

// The wheel reversed for the whole session on an X server: X clients cannot rewrite another client's scroll
// events, so each wheel device's libinput natural-scrolling property is flipped while the reversal is on and
// put back when it is switched off or destroyed (at quit). A device plugged in meanwhile is reversed as it
// comes (XInput 2's hierarchy changes). While devices are reversed, their own values are kept in a record on
// disk, which the next start reads when this process ends without putting them back. Scroll events never
// reach `onScroll` here: the devices scroll the other way themselves.
class X11ScrollReversal final : public ScrollTap {
public:
    // The devices of `display` (the environment's DISPLAY when null), read and reversed at once, their own
    // values kept in `record`. The error says why not (no server, no XInput 2).
    static std::expected<std::unique_ptr<X11ScrollReversal>, std::string>
    open(const char* display, std::filesystem::path record, SystemLog& log);
    // Gives the devices named in `record`, left there by a reversal that never ended, their own values back,
    // and removes it. Nothing without a record.
    static void putBackLeftOver(const char* display, const std::filesystem::path& record, SystemLog& log);
    ~X11ScrollReversal() override;
    X11ScrollReversal(const X11ScrollReversal&) = delete;
    X11ScrollReversal& operator=(const X11ScrollReversal&) = delete;

    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
    bool reachesAnyDevice() const override;

    // The session's slave pointing devices at their own values.
    std::vector<PointingDevice> devices() const;
    // Reads the pointing devices of `connection` now.
    static std::vector<PointingDevice> readDevices(xcb_connection_t* connection);

private:
    X11ScrollReversal(xcb_connection_t* connection, std::vector<PointingDevice> devices,
                      std::filesystem::path record, SystemLog& log);
    // Follows the devices plugged in and out, on the session's watching thread.
    void followDevices(const char* display);
    void devicesChanged();
    // Under `mutex_`.
    void applyLocked(bool enabled);

    xcb_connection_t* connection_;
    std::filesystem::path record_;
    SystemLog& log_;
    // Guards what follows: the devices change on the watching thread, the switch on the caller's.
    mutable std::mutex mutex_;
    std::vector<PointingDevice> devices_;
    ScrollReversalPlan plan_;
    bool enabled_ = false;
    // Declared last: it ends first, so no change of the devices comes once the rest is going.
    std::shared_ptr<X11SessionEvents> session_;
    X11SessionEvents::Listening hierarchy_;
};

} // namespace wrenfold::platform::x11
