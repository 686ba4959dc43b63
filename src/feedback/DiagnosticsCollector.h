#pragma once

#include "feedback/DiagnosticEnvironment.h"
#include "model/StripEntry.h"
#include "model/StripItem.h"
#include "model/StripProjection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Accessibility;
class Clock;
class DispatchQueue;
class DispatchQueues;
class Scheduler;
class WindowServer;
class Workspace;
} // namespace platform

class AppNameRegistry;
class AppRuntime;
class AppSettingsStore;
class DrawerStore;
class IssueLog;
class KeptAppStore;
class MessagingAppStore;

// One strip slot as the report lists it.
struct DiagnosticStripEntry {
    enum class Kind { window, messagingApp, keptApp, pinnedFolder, shelf, trash, skipped };
    Kind kind = Kind::window;
    std::optional<std::string> bundleID;
    std::optional<StripItem> item;
};

// The strip slots of one projection, in strip order (dividers and drop ghosts as `skipped`).
std::vector<DiagnosticStripEntry> diagnosticStripEntries(const StripProjection& projection);

// Gathers the diagnostics report in four stages: the main thread reads the tracker, the stores and the
// window list; the window-action queue reads the permissions, the issue log and every application's windows
// through Accessibility; the main thread builds the inventory against the tracker as it is then; the queue
// renders and trims the text, which comes back on the main thread.
class DiagnosticsCollector {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        platform::Workspace& workspace;
        platform::WindowServer& windowServer;
        platform::Accessibility& accessibility;
        // Shown as "~" wherever it appears in the report.
        std::string home;
    };

    // The living objects a collection reads, gathered afresh for each one.
    struct Sources {
        AppRuntime& runtime;
        AppSettingsStore& settings;
        KeptAppStore& keptApps;
        DrawerStore& drawer;
        MessagingAppStore& messagingApps;
        IssueLog& issueLog;
        AppNameRegistry& appNames;
        DiagnosticEnvironmentInputs environment;
        std::size_t pinnedFolderCount = 0;
        // The value of "AppleLanguages" as the preferences return it; none when missing or not texts.
        std::optional<std::vector<std::string>> languageSelection;
        // The Finder automation status, asked without prompting; none where it cannot be asked.
        std::function<std::optional<std::int32_t>()> finderAutomation;
        // The taskbar units (none before the panels exist) and their recorded visibility changes as lines.
        std::vector<DiagnosticUnit> units;
        std::vector<std::string> visibilityChangeLines;
    };
    // None when the owner is gone: the collection then does nothing.
    using SourcesProvider = std::function<std::optional<Sources>()>;

    static constexpr double kReadTimeout = 0.1;

    DiagnosticsCollector(Services services, SourcesProvider sources);
    ~DiagnosticsCollector();
    DiagnosticsCollector(const DiagnosticsCollector&) = delete;
    DiagnosticsCollector& operator=(const DiagnosticsCollector&) = delete;

    // `completion` receives the report text once, on the main thread, unless the sources are gone.
    void collect(bool includeTitles, std::function<void(std::string)> completion);

private:
    struct Collection;
    static void readPermissionsAndWindows(const Services& services,
                                          const std::shared_ptr<Collection>& collection);
    void buildInventory(std::shared_ptr<Collection> collection);

    Services services_;
    SourcesProvider sources_;
    std::shared_ptr<platform::DispatchQueue> windowActionQueue_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace wrenfold
