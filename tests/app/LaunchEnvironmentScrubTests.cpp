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
    RecordingEnvironment environment({
        {"TERM_SESSION_ID", "w0t0p0"},
        {"LANG", "en_US.UTF-8"},
        {"LC_ALL", "C"},
        {"CLAUDE_CODE", "1"},
        {"GHOSTTY_RESOURCES_DIR", "/x"},
        {"SHLVL", "2"},
        {"COLORTERM", "truecolor"},
        {"SHELL", "/bin/zsh"},
        {"TERM", "xterm"},
        {"TERM_PROGRAM", "t"},
        {"TERM_PROGRAM_VERSION", "3"},
        {"LC_", ""},
        // Near misses stay: longer names, other case, and the taskbar's own switches.
        {"TERMINFO", "/usr/share/terminfo"},
        {"LANGUAGE", "en"},
        {"lc_all", "C"},
        {"Lang", "x"},
        {"XLC_ALL", "x"},
        {"PATH", "/usr/bin"},
        {"HOME", "/home/u"},
        {"VUZE_LAUNCH_TRACE", "1"},
    });

    LaunchEnvironmentScrub::unsetInheritedTerminalVariables(environment);

    const std::vector<std::string> expected{"CLAUDE_CODE",
                                            "COLORTERM",
                                            "GHOSTTY_RESOURCES_DIR",
                                            "LANG",
                                            "LC_",
                                            "LC_ALL",
                                            "SHELL",
                                            "SHLVL",
                                            "TERM",
                                            "TERM_PROGRAM",
                                            "TERM_PROGRAM_VERSION",
                                            "TERM_SESSION_ID"};
    EXPECT_EQ(environment.unsetCalls, expected);
    const platform::Environment::Variables remaining{{"TERMINFO", "/usr/share/terminfo"},
                                                     {"LANGUAGE", "en"},
                                                     {"lc_all", "C"},
                                                     {"Lang", "x"},
                                                     {"XLC_ALL", "x"},
                                                     {"PATH", "/usr/bin"},
                                                     {"HOME", "/home/u"},
                                                     {"VUZE_LAUNCH_TRACE", "1"}};
    EXPECT_EQ(environment.variables(), remaining);
}

TEST(LaunchEnvironmentScrub, LeavesAnEnvironmentWithoutTerminalVariablesAlone) {
    RecordingEnvironment empty;
    LaunchEnvironmentScrub::unsetInheritedTerminalVariables(empty);
    EXPECT_TRUE(empty.unsetCalls.empty());
}

} // namespace
} // namespace wrenfold
