#pragma once

#include "app/PermissionPhase.h"

namespace wrenfold {

enum class PermissionEpisodePurpose { initialLaunch, runtimeRecovery };
// accessory: no Vuze tile and no menu bar, the taskbar's normal mode; regular: so onboarding can come
// forward.
enum class PermissionActivationPolicy { accessory, regular };

// One thing the permission recovery coordinator is to do. Only the payload fields of the kind are set.
struct PermissionEffect {
    enum class Kind {
        setActivationPolicy,
        startPermissionEpisode,
        restoreLiftedWindows,
        launchNewInstance,
        startApp,
        showGuide,
        updateGuide,
        closeGuide,
        stopPermissionEpisode,
        requestSystemPrompt,
        recheckNow,
        startWatchdog,
        stopWatchdog,
        freezeLift,
        unfreezeLift,
        suspendPanelsAndStores,
        releaseHotKey,
        registerHotKey,
        cancelRecoveryTask,
        terminateSelf,
    };
    Kind kind = Kind::startApp;
    PermissionActivationPolicy policy = PermissionActivationPolicy::accessory;  // setActivationPolicy
    PermissionEpisodePurpose purpose = PermissionEpisodePurpose::initialLaunch; // startPermissionEpisode
    PermissionEpisode episode = 0; // startPermissionEpisode, restoreLiftedWindows, launchNewInstance

    static PermissionEffect setActivationPolicy(PermissionActivationPolicy policy) {
        return {.kind = Kind::setActivationPolicy, .policy = policy};
    }
    static PermissionEffect startPermissionEpisode(PermissionEpisodePurpose purpose,
                                                   PermissionEpisode episode) {
        return {.kind = Kind::startPermissionEpisode, .purpose = purpose, .episode = episode};
    }
    static PermissionEffect withEpisode(Kind kind, PermissionEpisode episode) {
        return {.kind = kind, .episode = episode};
    }
    bool operator==(const PermissionEffect&) const = default;
};

} // namespace wrenfold
