#pragma once

#include "platform/Sound.h"

#include <string>
#include <vector>

namespace wrenfold::platform {

// Keeps the events it was asked to play, for the tests and the simulated desktop.
class RecordingSound final : public Sound {
public:
    void playEvent(std::string_view eventId) override { played.emplace_back(eventId); }

    std::vector<std::string> played;
};

} // namespace wrenfold::platform
