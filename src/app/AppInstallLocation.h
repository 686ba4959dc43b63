#pragma once

#include <optional>
#include <string_view>

namespace wrenfold {

// Where the running copy of the application lives. The Accessibility permission only takes effect for a copy
// in a usable location; a translocated or read-only copy can never be granted it.
enum class AppInstallLocation { applications, readOnlyVolume, appTranslocation, other };

std::string_view rawValue(AppInstallLocation location);
// Exactly the four raw values; anything else is none.
std::optional<AppInstallLocation> appInstallLocationFromRaw(std::string_view raw);
bool isUsable(AppInstallLocation location);
// True for "/Applications" or "<home>/Applications" and anything below either; the paths are compared
// exactly once dot segments and trailing slashes are resolved.
bool isInApplicationsFolder(std::string_view bundlePath, std::string_view homeDirectory);

} // namespace wrenfold
