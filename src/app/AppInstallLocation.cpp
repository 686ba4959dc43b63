#include "app/AppInstallLocation.h"

#include <array>
#include <filesystem>
#include <string>

namespace wrenfold {

namespace {
constexpr std::array<std::pair<AppInstallLocation, std::string_view>, 4> rawValues{{
    {AppInstallLocation::applications, "applications"},
    {AppInstallLocation::readOnlyVolume, "readOnlyVolume"},
    {AppInstallLocation::appTranslocation, "appTranslocation"},
    {AppInstallLocation::other, "other"},
}};

// Dot segments and trailing slashes resolved, so "/home/me/" and "/home/me" name one folder; links and
// letter case are left alone.
std::string normalizedPath(std::string_view path) {
    auto normal = std::filesystem::path(path).lexically_normal().generic_string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

bool isAtOrBelow(std::string_view path, std::string_view folder) {
    return path == folder ||
           (path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/');
}
} // namespace

std::string_view rawValue(AppInstallLocation location) {
    for (const auto& [value, raw] : rawValues) {
        if (value == location)
            return raw;
    }
    return {};
}

std::optional<AppInstallLocation> appInstallLocationFromRaw(std::string_view raw) {
    for (const auto& [value, name] : rawValues) {
        if (name == raw)
            return value;
    }
    return std::nullopt;
}

bool isUsable(AppInstallLocation location) {
    return location == AppInstallLocation::applications || location == AppInstallLocation::other;
}

bool isInApplicationsFolder(std::string_view bundlePath, std::string_view homeDirectory) {
    const auto path = normalizedPath(bundlePath);
    return isAtOrBelow(path, "/Applications") ||
           isAtOrBelow(path, normalizedPath(std::string(homeDirectory) + "/Applications"));
}

} // namespace wrenfold
