#include "chips/LauncherLaunchTrace.h"

#include "model/EnvironmentSwitch.h"
#include "platform/Clock.h"

#include <cstdio>

namespace wrenfold {

LauncherLaunchTrace::LauncherLaunchTrace(const platform::Environment& environment,
                                         const platform::Clock& clock, PrintLine printLine)
    : clock_(clock),
      printLine_(wrenfold::isEnabled(EnvironmentSwitch::launchTrace, environment) ? std::move(printLine)
                                                                                  : PrintLine{}) {}

namespace {

std::string line(const platform::Clock& clock, std::string_view bundleID, std::string_view message) {
    char uptime[32];
    std::snprintf(uptime, sizeof uptime, "%.3f", clock.uptime());
    std::string text = "[launch] BOUNCE bid=";
    text.append(bundleID).append(" t=").append(uptime).append(" ").append(message);
    return text;
}

} // namespace

void LauncherLaunchTrace::write(std::string_view bundleID, std::string_view message) const {
    if (printLine_)
        printLine_(line(clock_, bundleID, message));
}

std::function<void(std::string_view)> LauncherLaunchTrace::forChip(std::string bundleID) const {
    if (!printLine_)
        return {};
    // Copies what it needs: a menu built with it may outlive its chip.
    return [&clock = clock_, print = printLine_, bundleID = std::move(bundleID)](std::string_view message) {
        print(line(clock, bundleID, message));
    };
}

} // namespace wrenfold
