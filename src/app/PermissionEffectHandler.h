#pragma once

#include "app/PermissionEffect.h"

#include <expected>
#include <functional>
#include <string>

namespace wrenfold {

// What the permission recovery coordinator asks of the rest of the application. Every operation is called
// on the main thread; the two asynchronous ones call their completion on the main thread, once.
class PermissionEffectHandler {
public:
    // The localized description of why the new instance could not be opened.
    using LaunchResult = std::expected<void, std::string>;

    virtual ~PermissionEffectHandler() = default;

    virtual void setActivationPolicy(PermissionActivationPolicy policy) = 0;
    virtual void startApp() = 0;
    virtual void showGuide() = 0;
    virtual void updateGuide() = 0;
    virtual void closeGuide() = 0;
    virtual void startWatchdog() = 0;
    virtual void stopWatchdog() = 0;
    virtual void freezeLift() = 0;
    virtual void unfreezeLift() = 0;
    virtual void suspendPanelsAndStores() = 0;
    virtual void releaseHotKey() = 0;
    virtual void registerHotKey() = 0;
    virtual void terminateSelf() = 0;
    virtual void openApplicationsFolder() = 0;
    virtual void openAccessibilitySettings() = 0;
    // Puts back the windows window lift moved; cannot fail.
    virtual void restoreLiftedWindows(PermissionEpisode episode, std::function<void()> completion) = 0;
    virtual void launchNewInstance(PermissionEpisode episode,
                                   std::function<void(LaunchResult)> completion) = 0;
};

} // namespace wrenfold
