#include "accessibility/ActionExecutionSwitches.h"

#include "model/EnvironmentSwitch.h"

namespace wrenfold {

ActionExecutionSwitches ActionExecutionSwitches::fromEnvironment(const platform::Environment& environment) {
    return ActionExecutionSwitches{
        .fastWindowHandleEnabled = isEnabled(EnvironmentSwitch::fastWindowHandle, environment),
        .axElementCacheEnabled = isEnabled(EnvironmentSwitch::axElementCache, environment),
        .chipProbeEnabled = isEnabled(EnvironmentSwitch::chipProbe, environment),
        .minimizeAppFallbackEnabled = isEnabled(EnvironmentSwitch::minimizeAppFallback, environment),
    };
}

} // namespace wrenfold
