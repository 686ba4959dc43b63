#include "inventory/AppTrackerSwitches.h"

#include "model/EnvironmentSwitch.h"

namespace wrenfold {

AppTrackerSwitches AppTrackerSwitches::fromEnvironment(const platform::Environment& environment) {
    const bool eventAXAsync = isEnabled(EnvironmentSwitch::eventAxAsync, environment);
    return AppTrackerSwitches{
        .eventAXAsyncEnabled = eventAXAsync,
        .reconcileSkipEnabled = isEnabled(EnvironmentSwitch::reconcileSkip, environment),
        .scanGateEnabled = isEnabled(EnvironmentSwitch::scanGate, environment),
        .frontmostCacheEnabled = isEnabled(EnvironmentSwitch::frontmostCache, environment),
        // Release needs the evidence that only background event reads gather.
        .absentSeatReleaseEnabled =
            isEnabled(EnvironmentSwitch::absentSeatRelease, environment) && eventAXAsync,
        .elementCacheEnabled = isEnabled(EnvironmentSwitch::axElementCache, environment),
    };
}

} // namespace wrenfold
