#pragma once

#include "platform/Processes.h"

#include <cstdint>

namespace wrenfold::platform {

// Command and Shift in a posted key event's flags, as the platform numbers them.
inline constexpr std::uint64_t kKeyEventFlagShift = 0x20000;
inline constexpr std::uint64_t kKeyEventFlagCommand = 0x100000;

// Keyboard events posted to one process, as if typed while it is in front.
class KeyEvents {
public:
    virtual ~KeyEvents() = default;
    // A key-down then key-up of the virtual key with the flags; false when the events could not be made.
    virtual bool postKeyStroke(Pid pid, std::uint16_t virtualKey, std::uint64_t flags) = 0;
};

} // namespace wrenfold::platform
