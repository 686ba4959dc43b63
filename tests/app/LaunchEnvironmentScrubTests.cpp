#include "app/LaunchEnvironmentScrub.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

// Records every removal, in order, as the host environment would pass it to the C library.
class RecordingEnvironment final : public platform::Environment {
public:
    using Environment::Environment;
    std::vector<std::string> unsetCalls;

protected:
    void didUnset(std::string_view name) override { unsetCalls.emplace_back(name); }
};

TEST(LaunchEnvironmentScrub, RemovesTerminalVariablesInNameOrderAndKeepsTheRest) {
    // The session's locale, its paths and buses stay, as do near misses (longer names, other case) and the
    // taskbar's own switches.
    const platform::Environment::Variables kept{{"TERMINFO", "/usr/share/terminfo"},
                                                {"LANG", "de_DE.UTF-8"},
                                                {"LC_ALL", "de_DE.UTF-8"},
                                                {"LC_TIME", "en_GB.UTF-8"},
                                                {"LANGUAGE", "de:en"},
                                                {"DISPLAY", ":0"},
                                                {"XDG_DATA_DIRS", "/usr/share"},
                                                {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus"},
                                                {"lc_all", "C"},
                                                {"Lang", "x"},
                                                {"XLC_ALL", "x"},
                                                {"PATH", "/usr/bin"},
                                                {"HOME", "/home/u"},
                                                {"VUZE_LAUNCH_TRACE", "1"}};
    auto variables = kept;
    for (const char* name : {"TERM_SESSION_ID", "CLAUDE_CODE", "GHOSTTY_RESOURCES_DIR", "SHLVL", "COLORTERM",
                             "SHELL", "TERM", "TERM_PROGRAM", "TERM_PROGRAM_VERSION"})
        variables.emplace(name, "inherited");
    RecordingEnvironment environment(variables);

    LaunchEnvironmentScrub::unsetInheritedTerminalVariables(environment);

    const std::vector<std::string> expected{
        "CLAUDE_CODE", "COLORTERM",    "GHOSTTY_RESOURCES_DIR", "SHELL",          "SHLVL",
        "TERM",        "TERM_PROGRAM", "TERM_PROGRAM_VERSION",  "TERM_SESSION_ID"};
    EXPECT_EQ(environment.unsetCalls, expected);
    EXPECT_EQ(environment.variables(), kept);
}

TEST(LaunchEnvironmentScrub, LeavesAnEnvironmentWithoutTerminalVariablesAlone) {
    RecordingEnvironment empty;
    LaunchEnvironmentScrub::unsetInheritedTerminalVariables(empty);
    EXPECT_TRUE(empty.unsetCalls.empty());
}

} // namespace
} // namespace wrenfold
