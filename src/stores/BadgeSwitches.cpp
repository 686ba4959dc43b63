#include "stores/BadgeSwitches.h"

#include "model/EnvironmentSwitch.h"

namespace wrenfold {

BadgeSwitches BadgeSwitches::fromEnvironment(const platform::Environment& environment) {
    return BadgeSwitches{
        .targetedEnabled = isEnabled(EnvironmentSwitch::badgeTargeted, environment),
        .pauseEnabled = isEnabled(EnvironmentSwitch::badgePause, environment),
    };
}

} // namespace wrenfold
