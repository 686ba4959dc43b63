#pragma once

#include "diagnostics/SessionInfo.h"
#include "settings/SettingsWindowServices.h"
#include "stores/GlobalHotKeyMonitor.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace wrenfold {

namespace platform {
class DispatchQueues;
class LoginItems;
class Paths;
class ProcessLauncher;
class SimNativeVuze;
} // namespace platform

class AppSettingsStore;
class AppUpdateService;
class FeedbackSubmitting;
class IssueLog;
class LaunchAtLoginService;
class NativeVuzePreferencesService;
class SettingsCoordinator;
class SettingsWindowController;
struct GlobalHotKeyShortcut;

// The settings and what they change outside the settings store: the one settings coordinator with Open at
// Login and the native Vuze's preferences behind it, and the one settings window. Each is built on first use
// and kept for the process. Main thread only.
class SettingsAssembly {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        platform::UserDefaults& defaults;
        const platform::Environment& environment;
        const platform::Paths& paths;
        // The screens the window is placed on and the pointer that picks one; without them it stays put.
        platform::Screens* screens = nullptr;
        platform::Pointer* pointer = nullptr;
        // Starts programs that outlive this process; without it a language change only quits.
        platform::ProcessLauncher* launcher = nullptr;
        // Whether the desktop has the native Vuze; without it nothing reads or writes its preferences.
        bool hasNativeVuze = true;
        // The running copy's bundle and identifier, for the autostart entry, the relaunch and feedback.
        std::filesystem::path bundlePath;
        std::optional<std::string> bundleIdentifier;
        SessionInfo session;
        AppSettingsStore& settings;
        // Built on first use by their owners.
        std::function<IssueLog&()> issueLog;
        std::function<AppUpdateService&()> updateService;
        // None without an HTTP client.
        std::function<FeedbackSubmitting*()> feedbackSubmitter;
        std::function<CollectDiagnosticsHandler()> collectDiagnostics;
        std::function<std::string(const std::string& bundleID)> appDisplayName;
        std::function<void()> showWelcomeGuide;
        // Whether the running scroll reversal reaches a device, said beside its switch.
        std::function<bool()> scrollReversalReachesAnyDevice;
        // The one way to quit.
        std::function<void()> requestTermination;
        // Puts the show/hide hot key on a new shortcut.
        std::function<GlobalHotKeyMonitor::RegistrationStatus(const GlobalHotKeyShortcut&)> registerHotKey;
    };

    explicit SettingsAssembly(Services services);
    ~SettingsAssembly();
    SettingsAssembly(const SettingsAssembly&) = delete;
    SettingsAssembly& operator=(const SettingsAssembly&) = delete;

    SettingsCoordinator& settingsCoordinator();
    // The native Vuze: a simulated peer on this platform, reached through its programs. Exists once the
    // coordinator does.
    platform::SimNativeVuze& nativeVuze() { return *nativeVuze_; }
    // The application became active: the autostart entry may have been changed meanwhile.
    void refreshLaunchAtLoginState();

    // The application's "Settings…": the one settings window, made on first use.
    void showSettings();
    SettingsWindowController& settingsWindowController();
    SettingsWindowController* settingsWindow() const { return settingsWindowController_.get(); }

private:
    Services services_;
    std::unique_ptr<platform::SimNativeVuze> nativeVuze_;
    std::unique_ptr<platform::LoginItems> loginItems_;
    std::unique_ptr<LaunchAtLoginService> launchAtLoginService_;
    std::unique_ptr<NativeVuzePreferencesService> nativeVuzePreferencesService_;
    std::unique_ptr<SettingsCoordinator> settingsCoordinator_;
    // Last: it reads the store, the coordinator and the issue log until it goes.
    std::unique_ptr<SettingsWindowController> settingsWindowController_;
};

} // namespace wrenfold
