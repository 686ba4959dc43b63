#pragma once

namespace wrenfold::platform {
class Environment;
}

namespace wrenfold {

// The switches that shape the badge store's polling, read once when the delegate builds it.
struct BadgeSwitches {
    bool targetedEnabled = true; // VUZE_BADGE_TARGETED: re-read only the messaging apps' cached items
    bool pauseEnabled = true;    // VUZE_BADGE_PAUSE: stop polling while nothing is readable or visible

    static BadgeSwitches fromEnvironment(const platform::Environment& environment);

    bool operator==(const BadgeSwitches&) const = default;
};

} // namespace wrenfold
