#include "diagnostics/WindowInventoryLogConfiguration.h"

#include "diagnostics/LogsFolder.h"
#include "model/EnvironmentSwitch.h"
#include "platform/UserDefaults.h"

namespace wrenfold {

bool inventoryLogEnabledByDefault(const platform::Environment& environment,
                                  const platform::UserDefaults& defaults) {
    const auto value = stringValue(EnvironmentSwitch::inventoryLog, environment);
    if (value == "1")
        return true;
    if (value == "0")
        return false;
    return defaults.boolForKey("InventoryLog");
}

WindowInventoryLogConfiguration makeInventoryLogConfiguration(const platform::Environment& environment,
                                                              const platform::UserDefaults& defaults,
                                                              const platform::Paths& paths) {
    WindowInventoryLogConfiguration configuration;
    configuration.enabled = inventoryLogEnabledByDefault(environment, defaults);
    configuration.directory = logsFolder(paths);
    return configuration;
}

} // namespace wrenfold
