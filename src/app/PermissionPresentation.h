#pragma once

#include "app/AppInstallLocation.h"

#include <string>

namespace wrenfold {

// What the onboarding window shows. Only the payload fields of the kind are set.
struct PermissionPresentation {
    enum class Kind {
        moveToApplications,
        relaunchFailed,
        waiting,
        stalled,
        recoveryWaiting,
        recoveryStalled,
        restoringWindows,
        relaunching,
    };
    Kind kind = Kind::waiting;
    AppInstallLocation location = AppInstallLocation::other; // moveToApplications
    std::string message;                                     // relaunchFailed

    static PermissionPresentation of(Kind kind) { return {kind, AppInstallLocation::other, {}}; }
    static PermissionPresentation moveToApplications(AppInstallLocation location) {
        return {Kind::moveToApplications, location, {}};
    }
    static PermissionPresentation relaunchFailed(std::string message) {
        return {Kind::relaunchFailed, AppInstallLocation::other, std::move(message)};
    }
    bool operator==(const PermissionPresentation&) const = default;
};

} // namespace wrenfold
