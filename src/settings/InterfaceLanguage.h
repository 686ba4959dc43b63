#pragma once

#include "settings/AppLanguageOption.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

namespace platform {
class Environment;
class ProcessLauncher;
class UserDefaults;
} // namespace platform

// The interface language: the application's own "AppleLanguages" preference, read by the process only when it
// starts, so a change is applied by starting the application again.
struct InterfaceLanguage {
    static constexpr std::string_view kPreferenceKey = "AppleLanguages";
    // What the shell runs: half a second after this process was asked to quit, the executable again.
    static constexpr std::string_view kShell = "/bin/sh";
    static constexpr std::string_view kRelaunchScript = "sleep 0.5; exec \"$0\"";

    // The application's stored list, else the user's languages (LANGUAGE, else the locale of LC_ALL,
    // LC_MESSAGES or LANG); nothing when there is no list of strings.
    static std::optional<std::vector<std::string>> lookUp(const platform::UserDefaults& defaults,
                                                          const platform::Environment& environment);
    // The first listed language if it is offered, else the bundle's localization, else English.
    static AppLanguageOption current(const std::optional<std::vector<std::string>>& languages,
                                     std::string_view bundleLocalization);
    // Stores the option's locale code as the one-element list.
    static void store(platform::UserDefaults& defaults, AppLanguageOption option);
    // The shell's arguments: the executable travels as the script's $0, so spaces and quotes stay intact.
    static std::vector<std::string> relaunchArguments(const std::filesystem::path& executable);
    // Starts the relaunch (a start failure is ignored) and then asks the application to quit.
    static void relaunch(platform::ProcessLauncher* launcher, const std::filesystem::path& executable,
                         const std::function<void()>& terminate);
};

} // namespace wrenfold
