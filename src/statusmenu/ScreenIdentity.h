#pragma once

#include "platform/Screens.h"

#include <string>
#include <vector>

namespace wrenfold {

// A display the status menu offers: its UUID and a title no other connected display shares.
struct ConnectedScreen {
    std::string uuid;
    std::string title;
    bool operator==(const ConnectedScreen&) const = default;
};

// The identified screens in screen order; repeated names get " (2)", " (3)" … Screens without a UUID yet are
// left out.
std::vector<ConnectedScreen> connectedScreens(const std::vector<platform::Screen>& screens);

} // namespace wrenfold
