#pragma once

#include "platform/Time.h"

namespace wrenfold::platform {

// The three clocks the system reads. Deadlines and ages use uptime; dates only appear where values are
// logged or persisted.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds since an arbitrary origin (the system's uptime on the host); never goes back.
    virtual TimeInterval uptime() const = 0;
    // The media clock used for animation and frame pacing; monotonic.
    virtual TimeInterval mediaTime() const = 0;
    // The wall date; can step when the user changes the time.
    virtual Date now() const = 0;
    // Blocks the calling worker thread for `interval` (never used on the main thread). Virtual clocks advance
    // instead, so paced loops run instantly and deterministically in tests.
    virtual void sleep(TimeInterval interval) = 0;
};

} // namespace wrenfold::platform
