#include "runtime/RuntimeSwitches.h"

#include "model/EnvironmentSwitch.h"

namespace wrenfold {

RuntimeSwitches RuntimeSwitches::fromEnvironment(const platform::Environment& environment) {
    return RuntimeSwitches{
        .titleSettleEnabled = isEnabled(EnvironmentSwitch::titleSettle, environment),
        .launchTraceEnabled = isEnabled(EnvironmentSwitch::launchTrace, environment),
        .chipProbeEnabled = isEnabled(EnvironmentSwitch::chipProbe, environment),
        .handoffActiveGraceEnabled = isEnabled(EnvironmentSwitch::handoffActiveGrace, environment),
        .minimizeSettleGateEnabled = isEnabled(EnvironmentSwitch::minimizeSettleGate, environment),
        .handoffActivePredictionEnabled = isEnabled(EnvironmentSwitch::handoffActivePrediction, environment),
        .displayTraceEnabled = isEnabled(EnvironmentSwitch::displayTrace, environment),
    };
}

} // namespace wrenfold
