#include "panels/PanelSwitches.h"

#include "model/EnvironmentSwitch.h"

namespace wrenfold {

PanelSwitches PanelSwitches::fromEnvironment(const platform::Environment& environment) {
    return PanelSwitches{
        .hoverMonitorLean = isEnabled(EnvironmentSwitch::hoverMonitorLean, environment),
        .menuHoverSuspend = isEnabled(EnvironmentSwitch::menuHoverSuspend, environment),
        .edgeHoverTrace = isEnabled(EnvironmentSwitch::edgehoverTrace, environment),
        .resizeCursorEnabled = isEnabled(EnvironmentSwitch::resizeCursor, environment),
    };
}

} // namespace wrenfold
