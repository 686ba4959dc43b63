#pragma once

#include <string_view>

namespace wrenfold::platform {

// The desktop's sound theme: plays the sound the theme gives an event id ("trash-empty"), or nothing where
// the theme has none or no sound can be played.
class Sound {
public:
    virtual ~Sound() = default;
    // Main thread; returns at once.
    virtual void playEvent(std::string_view eventId) = 0;
};

} // namespace wrenfold::platform
