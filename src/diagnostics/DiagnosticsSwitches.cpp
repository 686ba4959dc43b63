#include "diagnostics/DiagnosticsSwitches.h"

#include "model/EnvironmentSwitch.h"

namespace wrenfold {

DiagnosticsSwitches DiagnosticsSwitches::fromEnvironment(const platform::Environment& environment) {
    return DiagnosticsSwitches{
        .clickTraceEnabled = isEnabled(EnvironmentSwitch::clickTrace, environment),
        .hoverTraceEnabled = isEnabled(EnvironmentSwitch::hoverTrace, environment),
        .labelProbeEnabled = isEnabled(EnvironmentSwitch::labelProbe, environment),
    };
}

} // namespace wrenfold
