#include "app/LaunchEnvironmentScrub.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace wrenfold {

namespace {

// What a terminal adds to the programs it starts. LANG and LC_* are not among them here: on this desktop they
// are the session's own locale, which every program the taskbar starts must keep.
constexpr std::array<std::string_view, 7> terminalEnvironmentVariableNames{
    "COLORTERM", "SHELL", "SHLVL", "TERM", "TERM_PROGRAM", "TERM_PROGRAM_VERSION", "TERM_SESSION_ID"};
constexpr std::array<std::string_view, 2> terminalEnvironmentVariablePrefixes{"CLAUDE_", "GHOSTTY_"};

bool isInheritedTerminalVariable(std::string_view name) {
    return std::ranges::find(terminalEnvironmentVariableNames, name) !=
               terminalEnvironmentVariableNames.end() ||
           std::ranges::any_of(terminalEnvironmentVariablePrefixes,
                               [name](std::string_view prefix) { return name.starts_with(prefix); });
}

} // namespace

std::vector<std::string>
LaunchEnvironmentScrub::inheritedTerminalVariables(const platform::Environment::Variables& variables) {
    std::vector<std::string> names;
    for (const auto& [name, value] : variables) {
        if (isInheritedTerminalVariable(name))
            names.push_back(name);
    }
    std::ranges::sort(names);
    return names;
}

void LaunchEnvironmentScrub::unsetInheritedTerminalVariables(platform::Environment& environment) {
    for (const auto& name : inheritedTerminalVariables(environment.variables()))
        environment.unset(name);
}

} // namespace wrenfold
