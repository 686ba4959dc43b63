#pragma once

#include <optional>
#include <string>

namespace wrenfold {

namespace platform {
class UserDefaults;
}

// Whether the application runs for the first time on this account. Decided once per launch, before any
// store writes its keys, so those writes never make a first run look like prior use.
enum class InstallLineage { pristine, priorUse };

// Pristine when the application's own defaults domain is absent or empty; prior use when it holds any key,
// and also without a bundle identifier, so that no first-run seeding happens then.
InstallLineage detectInstallLineage(const platform::UserDefaults& defaults,
                                    const std::optional<std::string>& bundleID);

} // namespace wrenfold
