#include "statusmenu/SettingsCoordinator.h"

#include "feedback/WebsiteFeedbackSubmitter.h"
#include "model/UnicodeText.h"
#include "statusmenu/AppUpdateService.h"
#include "statusmenu/NativeVuzeDelayPresentation.h"
#include "stores/AppSettingsStore.h"

#include <QCoreApplication>

#include <cmath>

namespace wrenfold {

SettingsCoordinator::SettingsCoordinator(AppSettingsStore& store, LaunchAtLoginService& launchAtLogin,
                                         NativeVuzePreferencesService& nativeVuze, AppUpdateService* updates,
                                         FeedbackSubmitting* feedback, AppIdentity identity)
    : store_(store), launchAtLogin_(launchAtLogin), nativeVuze_(nativeVuze), updates_(updates),
      feedback_(feedback), identity_(std::move(identity)),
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
    if (isNativeVuzeWriteInFlight()) {
        if (completion)
            completion(false);
        return;
    }
    const std::uint64_t generation = ++nativeVuzeRefreshGeneration_;
    nativeVuze_.currentAutohideState(
        lifetime_.token().guard([this, generation, completion](std::optional<NativeVuzeAutohideState> state) {
            const bool current = !isNativeVuzeWriteInFlight() && generation == nativeVuzeRefreshGeneration_;
            if (current)
                reconcileNativeVuzeDelay(state);
            if (completion)
                completion(current);
        }));
}

void SettingsCoordinator::applyNativeVuzePreferences(std::optional<double> delay,
                                                     bool usesScaleMinimizeEffect, bool minimizesIntoAppIcon,
                                                     std::function<void(VuzeApplyResult)> completion) {
    // Nothing to write, and no delay of a Vuze that is not there to store.
    if (!nativeVuze_.isPresent()) {
        completion({store_.nativeVuzeAutoHideDelay(), std::nullopt});
        return;
    }
    if (nativeVuze_.isSandboxed()) {
        completion({store_.nativeVuzeAutoHideDelay(),
                    NativeVuzePreferencesError{NativeVuzePreferencesError::Kind::sandboxed, {}, 0}});
        return;
    }
    ++nativeVuzeWritesInFlight_;
    ++nativeVuzeRefreshGeneration_;
    if (!delay) {
        const auto result = nativeVuze_.apply(std::nullopt, usesScaleMinimizeEffect, minimizesIntoAppIcon);
        --nativeVuzeWritesInFlight_;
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
                    --nativeVuzeWritesInFlight_;
                    completion({store_.nativeVuzeAutoHideDelay(), error});
                }));
        }));
}

void SettingsCoordinator::setFeedbackSubmitting(bool submitting) {
    if (feedbackState_.isSubmitting == submitting)
        return;
    feedbackState_.isSubmitting = submitting;
    Q_EMIT feedbackStateChanged();
}

void SettingsCoordinator::sendFeedback(const std::string& message, const std::string& contact,
                                       std::optional<std::string> diagnostics,
                                       std::vector<FeedbackAttachment> attachments,
                                       std::function<void(FeedbackNotice)> completion) {
    if (const auto verdict = FeedbackValidations::validate(message, contact);
        verdict != FeedbackValidation::valid) {
        completion(FeedbackValidations::notice(verdict));
        return;
    }
    if (!feedback_) {
        completion(FeedbackFailureKinds::notice(FeedbackFailureKind::unavailable));
        return;
    }
    const auto trim = [](const std::string& text) {
        return unicodetext::toUtf8(unicodetext::trimmed(unicodetext::fromUtf8(text)));
    };
    const std::string trimmedContact = trim(contact);
    FeedbackDraft draft{.message = trim(message),
                        .contact = trimmedContact.empty() ? std::nullopt : std::optional(trimmedContact),
                        .appVersion = appVersionLine(),
                        .macosVersion = identity_.systemVersion,
                        .lang = identity_.language.empty() ? std::string("en") : identity_.language,
                        .diagnostics = std::move(diagnostics),
                        .attachments = std::move(attachments)};
    feedback_->submit(std::move(draft), lifetime_.token().guard([completion](FeedbackSubmitResult result) {
        completion(result ? FeedbackNotice::sent() : feedbackFailureNotice(result.error()));
    }));
}

std::optional<std::string> SettingsCoordinator::appVersionLine() const {
    return versionLine(identity_.shortVersion, identity_.buildNumber, identity_.bundlePath);
}

std::optional<std::string> SettingsCoordinator::versionLine(const std::optional<std::string>& shortVersion,
                                                            const std::optional<std::string>& buildNumber,
                                                            const std::filesystem::path& bundlePath) {
    QString text;
    if (shortVersion && buildNumber)
        text = QCoreApplication::translate("Settings", "Version %1 (%2)")
                   .arg(QString::fromStdString(*shortVersion), QString::fromStdString(*buildNumber));
    else if (shortVersion)
        text =
            QCoreApplication::translate("Settings", "Version %1").arg(QString::fromStdString(*shortVersion));
    else if (buildNumber)
        text =
            QCoreApplication::translate("Settings", "Version (%1)").arg(QString::fromStdString(*buildNumber));
    else
        return std::nullopt;
    if (!bundlePath.string().starts_with("/Applications/"))
        text += QStringLiteral(" · ") + QCoreApplication::translate("Settings", "Not Installed");
    return text.toStdString();
}

GlobalHotKeyMonitor::RegistrationStatus
SettingsCoordinator::registerHotKey(const GlobalHotKeyShortcut& shortcut) const {
    // -50: the platform's "bad parameter", what a registration answers when nothing can take it.
    constexpr std::int32_t kNoMonitor = -50;
    if (!hotKeyRegistrar)
        return {GlobalHotKeyMonitor::RegistrationStatus::Kind::registrationFailed, kNoMonitor};
    return hotKeyRegistrar(shortcut);
}

} // namespace wrenfold
