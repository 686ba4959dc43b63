#pragma once

#include "platform/Environment.h"

#include <string>
#include <vector>

namespace wrenfold {

// Terminal variables a shell hands down to this process. They are removed at start so that applications
// launched later from the taskbar do not inherit a terminal's locale, shell or session.
struct LaunchEnvironmentScrub {
    // The inherited terminal variables among `variables`, in ascending name order.
    static std::vector<std::string>
    inheritedTerminalVariables(const platform::Environment::Variables& variables);
    // Unsets each of them from `environment`, one call per name, in that order.
    static void unsetInheritedTerminalVariables(platform::Environment& environment);
};

} // namespace wrenfold
