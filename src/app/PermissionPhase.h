#pragma once

#include "app/AppInstallLocation.h"

#include <cstdint>
#include <string>

namespace wrenfold {

using PermissionEpisode = std::uint64_t;

// Where the permission recovery machine stands. Only the payload fields of the current kind are set; the rest
// keep their defaults, so equality compares exactly the payload.
struct PermissionPhase {
    enum class Kind {
        transientShell,
        onboarding,
        suspended,
        restoringWindows,
        relaunching,
        relaunchFailed,
        idle,
        running,
        uncertain,
        terminating,
    };
    Kind kind = Kind::idle;
    AppInstallLocation location = AppInstallLocation::other; // transientShell
    PermissionEpisode episode = 0;                           // the episode phases
    std::string message;                                     // relaunchFailed

    static PermissionPhase of(Kind kind) { return {kind, AppInstallLocation::other, 0, {}}; }
    static PermissionPhase transientShell(AppInstallLocation location) {
        return {Kind::transientShell, location, 0, {}};
    }
    static PermissionPhase withEpisode(Kind kind, PermissionEpisode episode) {
        return {kind, AppInstallLocation::other, episode, {}};
    }
    static PermissionPhase relaunchFailed(PermissionEpisode episode, std::string message) {
        return {Kind::relaunchFailed, AppInstallLocation::other, episode, std::move(message)};
    }
    bool carriesEpisode() const {
        return kind == Kind::onboarding || kind == Kind::suspended || kind == Kind::restoringWindows ||
               kind == Kind::relaunching || kind == Kind::relaunchFailed;
    }
    bool operator==(const PermissionPhase&) const = default;
};

} // namespace wrenfold
