#pragma once

#include "feedback/FeedbackDraft.h"
#include "platform/Lifetime.h"
#include "statusmenu/LaunchAtLoginService.h"
#include "statusmenu/NativeVuzePreferencesService.h"
#include "stores/GlobalHotKeyMonitor.h"

#include <QObject>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

class AppSettingsStore;
class AppUpdateService;
class FeedbackSubmitting;

// The one way the status menu, the welcome guide and the settings window change things outside the settings
// store: Open at Login, the native Vuze's preferences, feedback and the show/hide hot key. Publishes the
// launch-at-login and feedback-sending states; stale reads are dropped by generation counters. Main thread
// only.
class SettingsCoordinator final : public QObject {
    Q_OBJECT

public:
    struct VuzeApplyResult {
        double storedDelay = 0;
        std::optional<NativeVuzePreferencesError> error;
    };

    // What a feedback draft and the version line say about this copy of the application.
    struct AppIdentity {
        std::optional<std::string> shortVersion;
        std::optional<std::string> buildNumber;
        std::filesystem::path bundlePath;
        std::string systemVersion;
        // The application's first localization; empty: "en".
        std::string language;
    };

    // `updates` may be absent: no update row, no badge. `feedback` may be absent: sending answers that
    // feedback can't be sent.
    SettingsCoordinator(AppSettingsStore& store, LaunchAtLoginService& launchAtLogin,
                        NativeVuzePreferencesService& nativeVuze, AppUpdateService* updates,
                        FeedbackSubmitting* feedback = nullptr, AppIdentity identity = {});

    LaunchAtLoginState launchAtLoginState() const { return launchAtLoginState_; }
    LaunchAtLoginService& launchAtLoginService() { return launchAtLogin_; }
    NativeVuzePreferencesService& nativeVuzePreferencesService() { return nativeVuze_; }
    AppUpdateService* updateService() const { return updates_; }
    bool isNativeVuzeWriteInFlight() const { return nativeVuzeWritesInFlight_ > 0; }
    const FeedbackSubmitState& feedbackState() const { return feedbackState_; }
    // Set by the feedback form around a send; the coordinator never changes it itself.
    void setFeedbackSubmitting(bool submitting);

    // Each answers whether its fresh result was taken.
    void refreshLaunchAtLoginState(std::function<void(bool)> completion = {});
    void refreshNativeVuzeState(std::function<void(bool)> completion = {});
    std::expected<void, LaunchAtLoginError> setLaunchAtLogin(bool enabled);
    // Reads the Vuze, writes, reads again and stores the delay the Vuze now has (or, when unreadable, the one
    // in force before a failed write).
    void applyNativeVuzePreferences(std::optional<double> delay, bool usesScaleMinimizeEffect,
                                    bool minimizesIntoAppIcon,
                                    std::function<void(VuzeApplyResult)> completion);

    // Validates, trims and sends; `completion` gets the notice to show, on the main thread. Never fails
    // otherwise.
    void sendFeedback(const std::string& message, const std::string& contact,
                      std::optional<std::string> diagnostics, std::vector<FeedbackAttachment> attachments,
                      std::function<void(FeedbackNotice)> completion);
    // "Version 1.2 (34)", with " · Not Installed" outside "/Applications/"; nothing without any version.
    std::optional<std::string> appVersionLine() const;
    static std::optional<std::string> versionLine(const std::optional<std::string>& shortVersion,
                                                  const std::optional<std::string>& buildNumber,
                                                  const std::filesystem::path& bundlePath);
    // Tells every observer to read the update settings again.
    void announceUpdateSettingsChanged() { Q_EMIT updatesChanged(); }

    // Replaces the live show/hide hot key; set by the application delegate. Without it a registration fails
    // with the status -50.
    std::function<GlobalHotKeyMonitor::RegistrationStatus(const GlobalHotKeyShortcut&)> hotKeyRegistrar;
    GlobalHotKeyMonitor::RegistrationStatus registerHotKey(const GlobalHotKeyShortcut& shortcut) const;

    // The taskbar-size slider's live preview on the panels; set by the application delegate.
    std::function<void(bool)> taskbarHeightSessionHandler;
    std::function<void()> taskbarHeightUpdateHandler;

Q_SIGNALS:
    void launchAtLoginStateChanged();
    void feedbackStateChanged();
    // The update service changed.
    void updatesChanged();

private:
    double reconcileNativeVuzeDelay(const std::optional<NativeVuzeAutohideState>& state);
    void publish(LaunchAtLoginState state);

    AppSettingsStore& store_;
    LaunchAtLoginService& launchAtLogin_;
    NativeVuzePreferencesService& nativeVuze_;
    AppUpdateService* updates_;
    FeedbackSubmitting* feedback_;
    AppIdentity identity_;
    FeedbackSubmitState feedbackState_;
    LaunchAtLoginState launchAtLoginState_;
    std::uint64_t launchRefreshGeneration_ = 0;
    std::uint64_t nativeVuzeRefreshGeneration_ = 0;
    // Writes are not queued, so two may overlap: the count keeps the first to end from clearing the mark
    // of the other.
    int nativeVuzeWritesInFlight_ = 0;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
