#pragma once

#include <string_view>

namespace wrenfold::platform {

// The bundle identifiers the program knows by name, written once so every comparison agrees. The desktop's
// file manager is known by its role instead (DesktopRoles.h).
inline constexpr std::string_view kBundleIdentifier = "com.ostrel.wrenfold.v2"; // this program's own
inline constexpr std::string_view kAppsLauncherBundleIdentifier = "com.apple.apps.launcher";

} // namespace wrenfold::platform
