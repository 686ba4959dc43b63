#include "app/AppInstallLocation.h"

#include <array>
#include <string>

namespace wrenfold {

namespace {
constexpr std::array<std::pair<AppInstallLocation, std::string_view>, 4> rawValues{{
    {AppInstallLocation::applications, "applications"},
    {AppInstallLocation::readOnlyVolume, "readOnlyVolume"},
    {AppInstallLocation::appTranslocation, "appTranslocation"},
    {AppInstallLocation::other, "other"},
}};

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
    return isAtOrBelow(bundlePath, "/Applications") ||
           isAtOrBelow(bundlePath, std::string(homeDirectory) + "/Applications");
}

} // namespace wrenfold
