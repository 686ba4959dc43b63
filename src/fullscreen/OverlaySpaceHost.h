#pragma once

#include "platform/Displays.h"

#include <optional>
#include <vector>

namespace wrenfold {

// The private window-server Space that holds the taskbar's panels above every Space. One per process, made
// at start-up only when the Space functions exist; the Space itself is made by the first successful pin.
class OverlaySpaceHost {
public:
    explicit OverlaySpaceHost(platform::Displays& displays) : displays_(displays) {}

    // Whether every function the host needs was found.
    static bool isAvailable(const platform::Displays& displays);

    // True when every positive window number given is in the overlay Space afterwards.
    bool pin(const std::vector<platform::WindowNumber>& windowNumbers);
    // Whether the window is in the overlay Space; false while there is none.
    bool holds(platform::WindowNumber window);
    // At termination: the Space is hidden, then destroyed, when it was made.
    void teardown();
    std::optional<platform::SpaceID> spaceID() const { return spaceID_; }

    static constexpr int kQueryMask = 15;
    static constexpr int kMoveMask = 7;

private:
    platform::Displays& displays_;
    std::optional<platform::SpaceID> spaceID_;
};

} // namespace wrenfold
