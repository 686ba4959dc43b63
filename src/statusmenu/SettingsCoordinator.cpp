#include "statusmenu/SettingsCoordinator.h"

#include "statusmenu/AppUpdateService.h"
#include "statusmenu/NativeVuzeDelayPresentation.h"
#include "stores/AppSettingsStore.h"

#include <cmath>

namespace wrenfold {

SettingsCoordinator::SettingsCoordinator(AppSettingsStore& store, LaunchAtLoginService& launchAtLogin,
                                         NativeVuzePreferencesService& nativeVuze, AppUpdateService* updates)
    : store_(store), launchAtLogin_(launchAtLogin), nativeVuze_(nativeVuze), updates_(updates),
      launchAtLoginState_(store.launchAtLogin() ? LaunchAtLoginState::on : LaunchAtLoginState::off) {
    if (updates_)
        connect(updates_, &AppUpdateService::changed, this, &SettingsCoordinator::updatesChanged);
}

void SettingsCoordinator::publish(LaunchAtLoginState state) {
    if (state == launchAtLoginState_)
        return;
    launchAtLoginState_ = state;
    Q_EMIT launchAtLoginStateChanged();
}

void SettingsCoordinator::refreshLaunchAtLoginState(std::function<void(bool)> completion) {
    const std::uint64_t generation = ++launchRefreshGeneration_;
    launchAtLogin_.currentState(
        lifetime_.token().guard([this, generation, completion](LaunchAtLoginState state) {
            const bool current = generation == launchRefreshGeneration_;
            if (current)
                publish(state);
            if (completion)
                completion(current);
        }));
}

std::expected<void, LaunchAtLoginError> SettingsCoordinator::setLaunchAtLogin(bool enabled) {
    ++launchRefreshGeneration_;
    const auto result = launchAtLogin_.setEnabled(enabled);
    if (result) {
        store_.setLaunchAtLogin(enabled);
        publish(enabled ? LaunchAtLoginState::on : LaunchAtLoginState::off);
    }
    // The system may answer something else (a pending approval), and after a failure the real state shows.
    refreshLaunchAtLoginState();
    return result;
}

double SettingsCoordinator::reconcileNativeVuzeDelay(const std::optional<NativeVuzeAutohideState>& state) {
    if (!state)
        return store_.nativeVuzeAutoHideDelay();
    const double delay = NativeVuzeDelayPresentation::delay(*state);
    const double stored = store_.nativeVuzeAutoHideDelay();
    if (std::isnan(stored) || delay != stored)
        store_.setNativeVuzeAutoHideDelay(delay);
    return store_.nativeVuzeAutoHideDelay();
}

void SettingsCoordinator::refreshNativeVuzeState(std::function<void(bool)> completion) {
    if (nativeVuzeWriteInFlight_) {
        if (completion)
            completion(false);
        return;
    }
    const std::uint64_t generation = ++nativeVuzeRefreshGeneration_;
    nativeVuze_.currentAutohideState(
        lifetime_.token().guard([this, generation, completion](std::optional<NativeVuzeAutohideState> state) {
            const bool current = !nativeVuzeWriteInFlight_ && generation == nativeVuzeRefreshGeneration_;
            if (current)
                reconcileNativeVuzeDelay(state);
            if (completion)
                completion(current);
        }));
}

void SettingsCoordinator::applyNativeVuzePreferences(std::optional<double> delay,
                                                     bool usesScaleMinimizeEffect, bool minimizesIntoAppIcon,
                                                     std::function<void(VuzeApplyResult)> completion) {
    if (nativeVuze_.isSandboxed()) {
        completion({store_.nativeVuzeAutoHideDelay(),
                    NativeVuzePreferencesError{NativeVuzePreferencesError::Kind::sandboxed, {}, 0}});
        return;
    }
    nativeVuzeWriteInFlight_ = true;
    ++nativeVuzeRefreshGeneration_;
    if (!delay) {
        const auto result = nativeVuze_.apply(std::nullopt, usesScaleMinimizeEffect, minimizesIntoAppIcon);
        nativeVuzeWriteInFlight_ = false;
        completion({store_.nativeVuzeAutoHideDelay(), result ? std::nullopt : std::optional(result.error())});
        return;
    }
    const auto token = lifetime_.token();
    nativeVuze_.currentAutohideState(
        token.guard([this, token, delay, usesScaleMinimizeEffect, minimizesIntoAppIcon,
                     completion](std::optional<NativeVuzeAutohideState> before) {
            const double previous = reconcileNativeVuzeDelay(before);
            const auto result = nativeVuze_.apply(delay, usesScaleMinimizeEffect, minimizesIntoAppIcon);
            const std::optional<NativeVuzePreferencesError> error =
                result ? std::nullopt : std::optional(result.error());
            nativeVuze_.currentAutohideState(token.guard(
                [this, delay, previous, error, completion](std::optional<NativeVuzeAutohideState> after) {
                    const double stored =
                        after ? NativeVuzeDelayPresentation::delay(*after) : (error ? previous : *delay);
                    store_.setNativeVuzeAutoHideDelay(stored);
                    nativeVuzeWriteInFlight_ = false;
                    completion({store_.nativeVuzeAutoHideDelay(), error});
                }));
        }));
}

} // namespace wrenfold
