#pragma once

#include "app/AppInstallLocation.h"

namespace wrenfold {

// What "Settings…" opens: the settings window only for a copy that can hold the permission, has started the
// taskbar and is trusted right now; anything else is still the permission guide's business. Pure.
struct SettingsOpeningDecision {
    struct Input {
        AppInstallLocation installLocation = AppInstallLocation::other;
        bool hasStartedApp = false;
        // A fresh answer of the system, not the last one the watchdog kept: a trust revoked a moment ago is
        // not yet in that one.
        bool trustedNow = false;
    };

    enum class Verdict { settingsWindow, permissionWindow };

    static Verdict decide(const Input& input) {
        const bool located = input.installLocation == AppInstallLocation::applications ||
                             input.installLocation == AppInstallLocation::other;
        return located && input.hasStartedApp && input.trustedNow ? Verdict::settingsWindow
                                                                  : Verdict::permissionWindow;
    }
};

} // namespace wrenfold
