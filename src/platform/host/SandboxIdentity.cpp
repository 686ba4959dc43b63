#include "platform/host/SandboxIdentity.h"

#include <glib.h>

#include <fstream>
#include <string_view>

namespace wrenfold::platform {

namespace {

std::optional<std::string> fromFlatpakInfo(const std::filesystem::path& file) {
    GKeyFile* keys = g_key_file_new();
    gchar* name = g_key_file_load_from_file(keys, file.c_str(), G_KEY_FILE_NONE, nullptr)
                      ? g_key_file_get_string(keys, "Application", "name", nullptr)
                      : nullptr;
    g_key_file_free(keys);
    std::optional<std::string> id = name && *name ? std::optional<std::string>(name) : std::nullopt;
    g_free(name);
    return id;
}

// A line such as "0::/user.slice/…/app-flatpak-org.mozilla.firefox-12345.scope".
std::optional<std::string> fromCgroup(const std::filesystem::path& file) {
    constexpr std::string_view kPrefix = "app-flatpak-";
    std::ifstream stream(file);
    for (std::string line; std::getline(stream, line);) {
        const auto start = line.rfind(kPrefix);
        if (start == std::string::npos || !line.ends_with(".scope"))
            continue;
        const std::string_view unit = std::string_view(line).substr(start + kPrefix.size());
        const auto dash = unit.rfind('-');
        if (dash != std::string_view::npos && dash > 0)
            return std::string(unit.substr(0, dash));
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> sandboxApplicationId(Pid pid, const std::filesystem::path& procRoot) {
    if (pid <= 0)
        return std::nullopt;
    const std::filesystem::path process = procRoot / std::to_string(pid);
    if (auto id = fromFlatpakInfo(process / "root/.flatpak-info"))
        return id;
    return fromCgroup(process / "cgroup");
}

} // namespace wrenfold::platform
