#pragma once

#include <string_view>

namespace wrenfold::platform {

// The bundle identifiers the program knows by name, written once so every comparison agrees.
inline constexpr std::string_view kBundleIdentifier = "com.ostrel.wrenfold.v2"; // this program's own
inline constexpr std::string_view kFinderBundleIdentifier = "com.apple.finder";
inline constexpr std::string_view kAppsLauncherBundleIdentifier = "com.apple.apps.launcher";

} // namespace wrenfold::platform
