#pragma once

#include "app/PermissionLossDetector.h"
#include "app/PermissionPhase.h"

namespace wrenfold {

// What reaches the permission recovery machine. Only the payload fields of the kind are set.
struct PermissionEvent {
    enum class Kind {
        launched,
        trustVerdict,
        grantObserved,
        windowsRestored,
        relaunchSucceeded,
        relaunchFailed,
        retryRequested,
        recheckRequested,
        quitRequested,
        terminationRequested,
    };
    Kind kind = Kind::launched;
    AppInstallLocation location = AppInstallLocation::other;                           // launched
    bool trusted = false;                                                              // launched
    PermissionLossDetector::Verdict verdict = PermissionLossDetector::Verdict::stable; // trustVerdict
    PermissionEpisode episode = 0;                                                     // episode events
    std::string message;                                                               // relaunchFailed

    static PermissionEvent of(Kind kind) {
        PermissionEvent event;
        event.kind = kind;
        return event;
    }
    static PermissionEvent launched(AppInstallLocation location, bool trusted) {
        auto event = of(Kind::launched);
        event.location = location;
        event.trusted = trusted;
        return event;
    }
    static PermissionEvent trustVerdict(PermissionLossDetector::Verdict verdict) {
        auto event = of(Kind::trustVerdict);
        event.verdict = verdict;
        return event;
    }
    static PermissionEvent withEpisode(Kind kind, PermissionEpisode episode) {
        auto event = of(kind);
        event.episode = episode;
        return event;
    }
    static PermissionEvent relaunchFailed(PermissionEpisode episode, std::string message) {
        auto event = withEpisode(Kind::relaunchFailed, episode);
        event.message = std::move(message);
        return event;
    }
    bool operator==(const PermissionEvent&) const = default;
};

} // namespace wrenfold
