#pragma once

#include "platform/Lifetime.h"
#include "statusmenu/LaunchAtLoginService.h"
#include "statusmenu/NativeVuzePreferencesService.h"

#include <QObject>

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

namespace wrenfold {

class AppSettingsStore;
class AppUpdateService;

// The one way the status menu (and the welcome guide) changes things outside the settings store: Open at
// Login and the native Vuze's preferences. Publishes the launch-at-login state; stale reads are dropped by
// generation counters. Main thread only.
class SettingsCoordinator final : public QObject {
    Q_OBJECT

public:
    struct VuzeApplyResult {
        double storedDelay = 0;
        std::optional<NativeVuzePreferencesError> error;
    };

    // `updates` may be absent: no update row, no badge.
    SettingsCoordinator(AppSettingsStore& store, LaunchAtLoginService& launchAtLogin,
                        NativeVuzePreferencesService& nativeVuze, AppUpdateService* updates);

    LaunchAtLoginState launchAtLoginState() const { return launchAtLoginState_; }
    LaunchAtLoginService& launchAtLoginService() { return launchAtLogin_; }
    NativeVuzePreferencesService& nativeVuzePreferencesService() { return nativeVuze_; }
    AppUpdateService* updateService() const { return updates_; }
    bool isNativeVuzeWriteInFlight() const { return nativeVuzeWriteInFlight_; }

    // Each answers whether its fresh result was taken.
    void refreshLaunchAtLoginState(std::function<void(bool)> completion = {});
    void refreshNativeVuzeState(std::function<void(bool)> completion = {});
    std::expected<void, LaunchAtLoginError> setLaunchAtLogin(bool enabled);
    // Reads the Vuze, writes, reads again and stores the delay the Vuze now has (or, when unreadable, the one
    // in force before a failed write).
    void applyNativeVuzePreferences(std::optional<double> delay, bool usesScaleMinimizeEffect,
                                    bool minimizesIntoAppIcon,
                                    std::function<void(VuzeApplyResult)> completion);

    // The taskbar-size slider's live preview on the panels; set by the application delegate.
    std::function<void(bool)> taskbarHeightSessionHandler;
    std::function<void()> taskbarHeightUpdateHandler;

Q_SIGNALS:
    void launchAtLoginStateChanged();
    // The update service changed.
    void updatesChanged();

private:
    double reconcileNativeVuzeDelay(const std::optional<NativeVuzeAutohideState>& state);
    void publish(LaunchAtLoginState state);

    AppSettingsStore& store_;
    LaunchAtLoginService& launchAtLogin_;
    NativeVuzePreferencesService& nativeVuze_;
    AppUpdateService* updates_;
    LaunchAtLoginState launchAtLoginState_;
    std::uint64_t launchRefreshGeneration_ = 0;
    std::uint64_t nativeVuzeRefreshGeneration_ = 0;
    bool nativeVuzeWriteInFlight_ = false;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
