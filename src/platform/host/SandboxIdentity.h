#pragma once

#include "platform/Processes.h"

#include <filesystem>
#include <optional>
#include <string>

namespace wrenfold::platform {

// The application id of the Flatpak sandbox process `pid` runs in: the name its ".flatpak-info" gives
// (read through `procRoot`/PID/root), else the one its cgroup's "app-flatpak-<id>-<n>.scope" names; nothing
// for a process outside a sandbox, or one that is gone.
std::optional<std::string> sandboxApplicationId(Pid pid, const std::filesystem::path& procRoot = "/proc");

} // namespace wrenfold::platform
