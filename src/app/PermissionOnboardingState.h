#pragma once

#include "app/AppInstallLocation.h"

namespace wrenfold {

// What the trust poller of a permission episode currently reports.
struct PermissionOnboardingState {
    enum class Kind { moveToApplications, waiting, stalled, granted };
    Kind kind = Kind::waiting;
    AppInstallLocation location = AppInstallLocation::other; // moveToApplications only

    static PermissionOnboardingState moveToApplications(AppInstallLocation location) {
        return {Kind::moveToApplications, location};
    }
    bool operator==(const PermissionOnboardingState&) const = default;
};

} // namespace wrenfold
