#pragma once

#include <QTimeZone>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace wrenfold {

class IssueLog;

namespace platform {
class Clock;
class Environment;
class Pointer;
class Scheduler;
class Screens;
class UserDefaults;
} // namespace platform

// Collects the diagnostics report, with window titles or without; the completion gets the text on the main
// thread, empty when the collection failed.
using CollectDiagnosticsHandler = std::function<void(bool includeTitles, std::function<void(std::string)>)>;

// What the settings window needs of the platform and of the rest of the application.
struct SettingsWindowServices {
    platform::Clock& clock;
    platform::Scheduler& scheduler;
    platform::UserDefaults& defaults;
    const platform::Environment& environment;
    // The screens the window is placed on and the pointer that picks one; without them it stays put.
    platform::Screens* screens = nullptr;
    platform::Pointer* pointer = nullptr;
    // The event log's source; without it the event log is empty.
    IssueLog* issueLog = nullptr;
    // Times in the event log and the report's status are shown in this zone.
    QTimeZone zone = QTimeZone::utc();
    // The localization the application's own texts are in.
    std::string bundleLocalization = "en";
    // The name an application is shown by; its bundle identifier when nothing better is known.
    std::function<std::string(const std::string& bundleID)> appDisplayName;
    std::function<void(const std::string&)> copyToPasteboard;
    // The open panel for attachments: the chosen files in order, none when cancelled.
    std::function<std::vector<std::filesystem::path>()> chooseAttachmentFiles;
    // Starts the application again in a moment and quits this copy.
    std::function<void()> relaunch;
    // Whether the scroll reversal that runs reaches a device; none counts as reaching one.
    std::function<bool()> scrollReversalReachesAnyDevice;
};

} // namespace wrenfold
