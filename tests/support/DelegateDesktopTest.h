#pragma once

#include "app/AppDelegate.h"
#include "platform/host/HostFileIcons.h"
#include "platform/host/InotifyDirectoryEvents.h"
#include "platform/sim/ManualCompletions.h"
#include "platform/sim/RecordingPanelWindowRoles.h"
#include "platform/sim/RecordingSound.h"
#include "platform/sim/SimAllocatorPages.h"
#include "platform/sim/SimAppActivation.h"
#include "platform/sim/SimAppIcons.h"
#include "platform/sim/SimDesktopAppearance.h"
#include "platform/sim/SimDesktopSettings.h"
#include "platform/sim/SimEventTaps.h"
#include "platform/sim/SimFileOpener.h"
#include "platform/sim/SimHotKeys.h"
#include "platform/sim/SimPointer.h"
#include "platform/sim/SimPointerState.h"
#include "platform/sim/SimProcessLauncher.h"
#include "platform/sim/SimProgramCopies.h"
#include "platform/sim/SimRecentDocuments.h"
#include "platform/sim/SimScreens.h"
#include "platform/sim/SimSessionEvents.h"
#include "platform/sim/SimUpdateFramework.h"
#include "support/SimDesktopTest.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wrenfold::testing {

// The real application delegate on a simulated desktop, trusted, with the desktop's display as its screen.
struct DelegateDesktopTest : SimDesktopTest {
    platform::SimHotKeys hotKeys;
    platform::SimAppActivation activation;
    platform::SimRecentDocuments recentDocuments;
    platform::SimFileOpener fileOpener;
    platform::SimEventTaps eventTaps;
    platform::SimUpdateFramework updateFramework;
    platform::SimAllocatorPages allocatorPages;
    platform::RecordingSound sound;
    // What the delegate started from command lines.
    platform::SimProcessLauncher processLauncher;
    platform::SimSessionEvents sessionEvents;
    // The desktop's settings (XSETTINGS), and its display preferences when a test gives them.
    platform::SimDesktopSettings desktopSettings;
    const platform::DisplayPreferences* displayPreferences = nullptr;
    // The launcher-entry badges, when a test gives them.
    const platform::LauncherBadges* launcherBadges = nullptr;
    // The file manager's showing of items, when a test gives it.
    const platform::FileManagerItems* fileManagerItems = nullptr;
    // The alerts the delegate presented, as "title: message".
    std::vector<std::string> alerts;
    // The questions it asked, and what the user answers.
    std::vector<std::string> confirmations;
    bool confirmAnswer = true;
    // The folder the user picks when asked for one; none: the question is cancelled.
    std::optional<std::string> chosenFolder;
    // Where each question for a folder started.
    std::vector<std::string> folderQuestionStarts;
    // The desktop theme's light or dark choice, which a test turns.
    platform::SimDesktopAppearance desktopAppearance;
    // A real reader of the desktop's choice in its place, when a test gives one.
    platform::DesktopAppearance* desktopAppearanceSource = nullptr;
    // False: a desktop without the native Vuze, as an X11 session is.
    bool hasNativeVuze = true;
    // Pinned folders are real folders: watched and pictured as on this machine.
    platform::InotifyDirectoryEvents directoryEvents{platform.scheduler};
    platform::HostFileIcons fileIcons;
    platform::ManualCompletions completions{platform.queues, platform.clock};
    platform::SimPointer pointer{{720, 450}};
    // The session's clicks, as window lift samples them.
    platform::SimPointerState pointerState;
    platform::SimScreens screens{desktop.displays(), workspace};
    platform::SimAppIcons appIcons{&workspace};
    // What each panel told the window manager it is.
    platform::RecordingPanelWindowRoles windowRoles;
    // The desktop's other copies of the taskbar: its applications with the taskbar's identifier.
    platform::SimProgramCopies programCopies{workspace, desktop.processes().currentPid(),
                                             std::string(platform::kBundleIdentifier)};
    std::filesystem::path bundlePath = "/Applications/Wrenfold.app";
    // Chip and cell menus need the recent-documents and file-opening services.
    bool withMenuServices = false;
    // The mounted volumes, when a test gives them.
    platform::MountedVolumes* volumes = nullptr;
    // What the delegate printed, and how often it asked to quit.
    std::vector<std::string> printed;
    int quitCount = 0;
    // How often the delegate asked whether a system tray hosts the status item.
    int trayChecks = 0;
    // Declared after everything it writes into, so that it goes first: a delegate that prints or alerts while
    // it stops still finds its lists.
    std::shared_ptr<AppDelegate> delegate;

    AppDelegate& makeDelegate() {
        delegate = std::make_shared<AppDelegate>(AppDelegate::Services{
            .clock = platform.clock,
            .scheduler = platform.scheduler,
            .queues = platform.queues,
            .environment = platform.environment,
            .log = platform.log,
            .defaults = platform.defaults,
            .paths = platform.paths,
            .workspace = workspace,
            .accessibility = ax,
            .windowServer = server,
            .displays = desktop.displays(),
            .processes = desktop.processes(),
            .hotKeys = hotKeys,
            .activation = activation,
            .bundlePath = bundlePath,
            .bundleIdentifier = std::string(platform::kBundleIdentifier),
            .session = {"1.0", "7", "test os"},
            .printLine = [this](const std::string& line) { printed.push_back(line); },
            .quit = [this] { ++quitCount; },
            .recentDocuments = withMenuServices ? &recentDocuments : nullptr,
            .fileOpener = withMenuServices ? &fileOpener : nullptr,
            .directoryEvents = &directoryEvents,
            .fileIcons = &fileIcons,
            .volumes = volumes,
            .completions = &completions,
            .screens = &screens,
            .pointer = &pointer,
            .pointerState = &pointerState,
            .panelWindowRoles = &windowRoles,
            .hasSystemTray =
                [this] {
                    ++trayChecks;
                    return false;
                },
            .presentAlert = [this](const std::string& title,
                                   const std::string& message) { alerts.push_back(title + ": " + message); },
            .eventTaps = &eventTaps,
            .updates = &updateFramework,
            .appIcons = &appIcons,
            .launcher = &processLauncher,
            .confirmAlert =
                [this](const std::string& message, const std::string&, const std::string&) {
                    confirmations.push_back(message);
                    return confirmAnswer;
                },
            .desktopAppearance = desktopAppearanceSource ? desktopAppearanceSource : &desktopAppearance,
            .hasNativeVuze = hasNativeVuze,
            .chooseFolder =
                [this](const std::string& start) {
                    folderQuestionStarts.push_back(start);
                    return chosenFolder;
                },
            .allocatorPages = &allocatorPages,
            .programCopies = &programCopies,
            .launcherBadges = launcherBadges,
            .fileManagerItems = fileManagerItems,
            .sound = &sound,
            .displayPreferences = displayPreferences,
            .desktopSettings = &desktopSettings,
            .sessionEvents = &sessionEvents});
        return *delegate;
    }

    // Builds the delegate, finishes launching and lets it settle.
    AppDelegate& startDelegate() {
        makeDelegate().finishLaunching();
        run(5.0);
        return *delegate;
    }

    static std::string bundleURL(const std::string& bundleID) { return "/Applications/" + bundleID + ".app"; }

    // An application that can be launched; it finishes launching 0.2 s after the request.
    void install(const std::string& bundleID) {
        platform::SimDesktop::InstalledApplication app;
        app.bundleURL = bundleURL(bundleID);
        app.application.bundleIdentifier = bundleID;
        app.application.localizedName = bundleID.substr(bundleID.rfind('.') + 1);
        app.application.bundleURL = app.bundleURL;
        app.infoDictionary = platform::PropertyDictionary{{"CFBundleIdentifier", bundleID}};
        app.launchDelay = 0.2;
        desktop.installApplication(app);
    }
};

} // namespace wrenfold::testing
