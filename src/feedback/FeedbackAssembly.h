#pragma once

#include "chips/ChipPainting.h"
#include "diagnostics/SessionInfo.h"
#include "platform/Lifetime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace wrenfold {

namespace platform {
class Accessibility;
class Clock;
class DispatchQueue;
class DispatchQueues;
class Displays;
class HttpClient;
class Scheduler;
class DisplayPreferences;
class Screens;
class SystemLog;
class UserDefaults;
class WindowServer;
class Workspace;
} // namespace platform

class AppNameRegistry;
class AppRuntime;
class AppSettingsStore;
class DebugConsoleWindow;
class DiagnosticVisibilityRecorder;
class DiagnosticsCollector;
struct DiagnosticUnit;
class DrawerStore;
class FeedbackSubmitting;
class IssueLog;
class KeptAppStore;
class MessagingAppStore;
class TaskbarScreenOrchestrator;

// Feedback and diagnostics: the one feedback sender, the diagnostics report's collector and the debug
// console, each built on first use and kept for the process. Main thread only.
class FeedbackAssembly {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        platform::SystemLog& log;
        platform::UserDefaults& defaults;
        platform::Workspace& workspace;
        platform::WindowServer& windowServer;
        platform::Accessibility& accessibility;
        platform::Displays& displays;
        // Where the units' screens are found; without them the report lists no unit.
        platform::Screens* screens = nullptr;
        // Where feedback is posted; without one, feedback cannot be sent (said once in the log).
        platform::HttpClient* httpClient = nullptr;
        // Shown as "~" wherever it appears in the report.
        std::string home;
        SessionInfo session;
        // What the report reads.
        AppSettingsStore& settings;
        KeptAppStore& keptApps;
        DrawerStore& drawer;
        MessagingAppStore& messagingApps;
        AppNameRegistry& appNames;
        // Built on first use by their owner.
        std::function<AppRuntime&()> runtime;
        std::function<IssueLog&()> issueLog;
        // The taskbars on screen; none before the panels exist.
        std::function<const TaskbarScreenOrchestrator*()> taskbars;
        // The machine's maker and model, when the firmware names them.
        std::optional<std::string> hardwareModel = std::nullopt;
        // The desktop's accessibility display options; without them they read as off.
        const platform::DisplayPreferences* displayPreferences = nullptr;
        // How many folders are pinned; the file manager's automation status, asked without prompting (called
        // off the main thread); the units' recorded visibility flips (none before the panels exist).
        std::function<std::size_t()> pinnedFolderCount = {};
        std::function<std::optional<std::int32_t>()> finderAutomation = {};
        std::function<const DiagnosticVisibilityRecorder*()> visibilityRecorder = {};
        // The strips' application icons, so the console's cards show what the chips show, and a hook that
        // runs `changed` while `context` lives whenever one of them changes. Without them every card shows
        // the generic application icon.
        std::function<ChipIconProvider()> icons = {};
        std::function<void(QObject& context, std::function<void()> changed)> followIconChanges = {};
        // The locale code of the language the interface shows ("en", "de", "zh-Hans").
        std::string interfaceLanguage = "en";
    };

    // What the settings window collects the diagnostics report with.
    using CollectDiagnostics =
        std::function<void(bool includeTitles, std::function<void(std::string)> completion)>;

    explicit FeedbackAssembly(Services services);
    ~FeedbackAssembly();
    FeedbackAssembly(const FeedbackAssembly&) = delete;
    FeedbackAssembly& operator=(const FeedbackAssembly&) = delete;

    // Brings the debug console to the front, creating it (and the runtime, not started) on first use.
    void showDebugConsole();
    DebugConsoleWindow* debugWindow() const { return debugWindow_.get(); }
    // The one feedback sender of the process; none without an HTTP client.
    FeedbackSubmitting* feedbackSubmitter();
    // Once the assembly is gone the returned function does nothing and never calls the completion.
    CollectDiagnostics collectDiagnostics();
    // The taskbar units as the report lists them; none before the panels exist.
    std::vector<DiagnosticUnit> diagnosticUnits() const;
    // The recorded visibility flips as report lines, oldest first.
    std::vector<std::string> visibilityChangeLines() const;

private:
    Services services_;
    std::shared_ptr<platform::DispatchQueue> feedbackPool_;
    std::unique_ptr<FeedbackSubmitting> feedbackSubmitter_;
    bool feedbackOffLogged_ = false;
    std::unique_ptr<DiagnosticsCollector> diagnosticsCollector_;
    std::unique_ptr<DebugConsoleWindow> debugWindow_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
