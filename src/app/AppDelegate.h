#pragma once

#include "app/AppInstallLocation.h"
#include "app/OtherInstances.h"
#include "app/PermissionEffectHandler.h"
#include "app/PermissionFlow.h"
#include "chips/StripDropRouting.h"
#include "diagnostics/ProcessDiagnostics.h"
#include "diagnostics/SessionInfo.h"
#include "model/StripItem.h"
#include "panels/TaskbarUnits.h"
#include "platform/Geometry.h"
#include "platform/Lifetime.h"
#include "platform/Workspace.h"
#include "stores/AppStores.h"
#include "stores/InstallLineage.h"
#include "stores/MessagingSubscriptions.h"

#include <QPointer>
#include <QRect>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Accessibility;
class AllocatorPages;
class ThreadSchedule;
class ProgramCopies;
class AppActivation;
class AppIcons;
class Clock;
class Completions;
class DirectoryEvents;
class Displays;
class DispatchQueues;
class Environment;
class FileIcons;
class HotKeys;
class MountedVolumes;
class ProcessLauncher;
class HttpClient;
class Paths;
class PanelWindowRoles;
class Pointer;
class PointerState;
class FileOpener;
class Processes;
class RecentDocuments;
class Scheduler;
class Screens;
class SystemLog;
class UserDefaults;
class WindowServer;
class Workspace;
class DesktopAppearance;
class EventTaps;
class FinderScripting;
class FreePageRelease;
class UpdateFramework;
class FileManagerItems;
class LauncherBadges;
class Sound;
class DisplayPreferences;
class DesktopSettings;
class DesktopEventSounds;
class SessionEvents;
} // namespace platform

class FeedbackAssembly;
class InterfaceTranslation;
class SettingsAssembly;
class StatusMenuAssembly;
class AppMembershipController;
class ApplicationNames;
class StripAssembly;
class DrawerAssembly;
class AppRuntime;
class AppSettingsStore;
class AXElementCache;
class BadgeStore;
class DisplayTopologyStore;
class ChipMenuAssembly;
class DrawerOrderStore;
class DrawerStore;
class GlobalHotKeyMonitor;
class IssueLog;
class KeptAppStore;
class PinnedFolderAssembly;
class PinnedFolderStore;
class MessagingAppStore;
class MessagingSubscriptions;
class TrashAndShelfAssembly;
class PermissionOnboardingWindow;
class PermissionRecoveryCoordinator;
class PermissionWatchdog;
class RunningApplicationStore;
class StackPopupAssembly;
class StripOrderStore;
class DiagnosticVisibilityRecorder;
class TaskbarScreenOrchestrator;
class WindowInventoryAnomalyLog;
class WindowLiftAssembly;
struct PermissionService;
struct ScreenTopologySnapshot;

// The owner of every long-lived object of the process: it builds the persisted stores, prepares the launch,
// starts the taskbar once the Accessibility permission is granted and puts it away again. It performs the
// permission coordinator's effects, so it lives in a shared pointer the coordinator holds weakly. Main thread
// only; closures handed to other objects hold it weakly.
class AppDelegate final : public PermissionEffectHandler, public std::enable_shared_from_this<AppDelegate> {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        const platform::Environment& environment;
        platform::SystemLog& log;
        platform::UserDefaults& defaults;
        const platform::Paths& paths;
        platform::Workspace& workspace;
        platform::Accessibility& accessibility;
        platform::WindowServer& windowServer;
        platform::Displays& displays;
        platform::Processes& processes;
        platform::HotKeys& hotKeys;
        // This application's own activation; becoming active re-checks the permission.
        platform::AppActivation& activation;
        // The running copy's bundle; its identifier is none when the bundle has none.
        std::filesystem::path bundlePath;
        std::optional<std::string> bundleIdentifier;
        SessionInfo session;
        // Where the tracker's reconcile lines go; standard output in the application.
        std::function<void(const std::string&)> printLine;
        // Ends the main loop, and with it the process.
        std::function<void()> quit;
        // The system's recent-documents lists; without them document usage is off.
        platform::RecentDocuments* recentDocuments = nullptr;
        // What the chip menus open files with; without it chips have no menu.
        platform::FileOpener* fileOpener = nullptr;
        // Folder watching and file pictures; without them pinned folders show plain chips that never change.
        platform::DirectoryEvents* directoryEvents = nullptr;
        platform::FileIcons* fileIcons = nullptr;
        // The mounted volumes; without them only the home's Trash is followed and no volume is ejected.
        platform::MountedVolumes* volumes = nullptr;
        // Bounded waits of the main thread for a pop-up's listing and first icons; without them a pop-up
        // opens empty and fills as its listing lands.
        platform::Completions* completions = nullptr;
        // The screens and the pointer the taskbar's panels are placed by; without them no panel is built.
        platform::Screens* screens = nullptr;
        platform::Pointer* pointer = nullptr;
        // The session's left clicks and the double-click time; without them window lift sees no zoom
        // toggle and lifts a zoomed window again like any other.
        const platform::PointerState* pointerState = nullptr;
        // What the panels tell the window manager they are, and the band the strip keeps free of other
        // windows; without it the window manager treats them as any other window.
        platform::PanelWindowRoles* panelWindowRoles = nullptr;
        // Where feedback is posted; without one, feedback cannot be sent (said once in the log).
        platform::HttpClient* httpClient = nullptr;
        // Whether a system tray hosts the status item; without one the menu only pops up from the taskbar.
        // Asked when the status item is made: on a session bus the answer is a round trip, and without a
        // bus the attempt to reach one takes tens of ms.
        std::function<bool()> hasSystemTray = {};
        // A modal warning of a title, a message and "OK"; without it the alert is logged.
        std::function<void(const std::string& title, const std::string& message)> presentAlert = {};
        // Session-wide input taps; without them the scroll reverser is off.
        platform::EventTaps* eventTaps = nullptr;
        // The software-update framework; without one no update is ever found.
        platform::UpdateFramework* updates = nullptr;
        // Application icons; without them every chip shows the generic application icon.
        const platform::AppIcons* appIcons = nullptr;
        // Starts programs that outlive this process; without it a language change cannot restart the
        // application (it still quits).
        platform::ProcessLauncher* launcher = nullptr;
        // A modal question of a message, an informative text and a destructive button beside "Cancel"; true
        // for the button. Without it the question is declined (and logged).
        std::function<bool(const std::string& message, const std::string& informative,
                           const std::string& button)>
            confirmAlert = {};
        // The desktop theme's light or dark choice, followed while the appearance is the system's; without
        // it the appearance follows Qt's own theme.
        platform::DesktopAppearance* desktopAppearance = nullptr;
        // Whether the desktop has the native Vuze. Without it its state reads as unknown: the welcome guide
        // about its settings is not offered and the status menu shows no row that acts on it.
        bool hasNativeVuze = true;
        // Asks the user for a folder to pin ("Add Folder…"), starting in the given folder; none when
        // cancelled. Without it Qt's folder dialog asks.
        std::function<std::optional<std::string>(const std::string& startFolder)> chooseFolder = {};
        // The allocator's kept free pages, given back once the window list has been quiet for a while after
        // changes; without it they stay with the allocator.
        platform::AllocatorPages* allocatorPages = nullptr;
        // The main thread's scheduling totals, which the stall trace splits a stall by (on a line of its
        // own after the stall's); without them a stall gives only its lateness.
        platform::ThreadSchedule* mainThreadSchedule = nullptr;
        // The other running copies of this program on the desktop; without them none is looked for.
        platform::ProgramCopies* programCopies = nullptr;
        // The badges applications give their launcher entries; without them badges come from the native
        // Vuze, where one runs.
        const platform::LauncherBadges* launcherBadges = nullptr;
        // The file manager's showing of items, which reveals an item of the Trash; without it the Trash opens
        // instead.
        const platform::FileManagerItems* fileManagerItems = nullptr;
        // The desktop's sound theme; without it the taskbar plays no sound.
        platform::Sound* sound = nullptr;
        // The machine's maker and model and the desktop's accessibility display options, for the diagnostics
        // report; without them the report leaves them out or off.
        std::optional<std::string> hardwareModel = std::nullopt;
        const platform::DisplayPreferences* displayPreferences = nullptr;
        // The desktop's settings (XSETTINGS), whose event-sound switch the sounds follow with the display
        // preferences'; without either, sounds play.
        const platform::DesktopSettings* desktopSettings = nullptr;
        // The session manager's wakes and session switches; without them the running applications are
        // swept on the workspace's own announcements only.
        platform::SessionEvents* sessionEvents = nullptr;
        // Calls its work on the main thread once the desktop has its first windows, where they come after it
        // is connected (a full X11 desktop's); without it the desktop has them from the start.
        std::function<void(std::function<void()>)> whenWindowsListed = nullptr;
    };

    explicit AppDelegate(Services services);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // ---- Launch
    // Everything that must exist whether or not the permission is granted, ending with the coordinator's
    // launch event. Runs once.
    void finishLaunching();
    // The hot key's action: auto-hide off, or back to the last delay it had.
    void toggleEdgeAutoHide();

    // ---- Running
    // The name chips, tooltips and menus show for an application: cached, resolved on a miss, and forgotten
    // whenever the application launches or terminates; the bundle identifier when nothing better is known.
    std::string appDisplayName(const std::string& bundleID);

    // ---- Activation and ending
    // The application is asked to quit; true: terminate now. Only window lift may hold the answer, while the
    // permission holds, until it has put back every window it moved; then the main loop is ended.
    bool shouldTerminate();
    // The one way to quit (a signal, the permission coordinator): asks shouldTerminate() and ends the main
    // loop when it answers now. The main loop's end then runs willTerminate().
    void requestTermination();
    void willTerminate();

    // ---- PermissionEffectHandler
    void setActivationPolicy(PermissionActivationPolicy policy) override;
    void startApp() override;
    void showGuide() override;
    void updateGuide() override;
    void closeGuide() override;
    void startWatchdog() override;
    void stopWatchdog() override;
    void freezeLift() override;
    void unfreezeLift() override;
    void suspendPanelsAndStores() override;
    void releaseHotKey() override;
    void registerHotKey() override;
    void terminateSelf() override;
    void openApplicationsFolder() override;
    void openAccessibilitySettings() override;
    void restoreLiftedWindows(PermissionEpisode episode, std::function<void()> completion) override;
    void launchNewInstance(PermissionEpisode episode, std::function<void(LaunchResult)> completion) override;

    // ---- Feedback and diagnostics: the sender, the report's collector and the debug console; built on first
    // use.
    FeedbackAssembly& feedback();

    // ---- Lazily built objects (built on first access, then kept)
    AppRuntime& runtime();
    StripOrderStore& stripOrderStore();
    AppMembershipController& appMembershipController();
    IssueLog& issueLog();
    // The chip and drawer cell menus, with the document usage they count.
    ChipMenuAssembly& chipMenus() { return *chipMenus_; }
    // The pinned folders' covers, grids, drops and chips.
    PinnedFolderAssembly& pinnedFolders() { return *pinnedFolders_; }
    // The strip surfaces the panels host, their chips' menus and the files dropped on them.
    StripAssembly& strips() { return *strips_; }
    // The drawer views the panels host.
    DrawerAssembly& drawer() { return *drawer_; }

    // ---- Trash and shelf, stack pop-ups
    // The Trash's and the shelf's stores, drops, chips and grids.
    TrashAndShelfAssembly& trashAndShelf() { return *trashAndShelf_; }
    // The strips' stack pop-ups and what they show.
    StackPopupAssembly& stackPopups() { return *stackPopups_; }

    // ---- Status menu: the menu, the welcome guide, the scroll reverser and updates; built on first use.
    StatusMenuAssembly& statusMenu();
    // A warning of a title and a message, logged and shown where the desktop can show it.
    void presentAlert(const std::string& title, const std::string& message);

    // ---- Settings: the coordinator, Open at Login, the native Vuze's preferences and the settings window;
    // built on first use.
    SettingsAssembly& settings();
    // What "Settings…" opens: the settings window, or the permission guide while the taskbar cannot run.
    void showSettingsOrPermissionWindow();

    // ---- State
    InstallLineage installLineage() const { return installLineage_; }
    AppInstallLocation installLocation() const { return permission_->installLocation(); }
    bool cachedAccessibilityTrusted() const { return permission_->cachedTrusted(); }
    bool hasStartedApp() const { return hasStartedApp_; }
    std::optional<PermissionActivationPolicy> activationPolicy() const {
        return permission_->activationPolicy();
    }
    bool hasRuntime() const { return runtime_ != nullptr; }
    WindowInventoryAnomalyLog& inventoryLog() { return diagnostics_->inventoryLog(); }
    DisplayTopologyStore& displayTopologyStore() { return stores_->displayTopology(); }
    DrawerStore& drawerStore() { return stores_->drawer(); }
    MessagingAppStore& messagingStore() { return stores_->messaging(); }
    BadgeStore& badgeStore() { return stores_->badges(); }
    KeptAppStore& keptAppStore() { return stores_->kept(); }
    DrawerOrderStore& drawerOrderStore() { return stores_->drawerOrder(); }
    AppSettingsStore& settingsStore() { return stores_->settings(); }
    PinnedFolderStore& pinnedFolderStore();
    RunningApplicationStore& runningApplicationStore() { return stores_->running(); }
    GlobalHotKeyMonitor* edgeToggleHotKey() const { return stores_->edgeToggleHotKey(); }
    // The taskbars on screen, from the start of the app until the permission is lost or the process ends.
    TaskbarScreenOrchestrator* panelCoordinator() const { return taskbars_->orchestrator(); }
    // The units' visibility flips, for the diagnostics report; none before the taskbar started.
    const DiagnosticVisibilityRecorder* visibilityRecorder() const { return taskbars_->visibilityRecorder(); }
    PermissionRecoveryCoordinator* permissionCoordinator() const { return permission_->coordinator(); }
    // The permission guide, from the first showGuide() until closeGuide().
    PermissionOnboardingWindow* permissionWindow() const { return permission_->window(); }
    const PermissionWatchdog& permissionWatchdog() const { return permission_->watchdog(); }
    bool hasMainLoopStallProbe() const { return diagnostics_->hasMainLoopStallProbe(); }
    // Window lift, started with the taskbar.
    WindowLiftAssembly& windowLift() { return *windowLift_; }
    bool hasMessagingSubscriptions() const { return messagingSubscriptions_->isSubscribed(); }

    // The displays as the window server reports them now.
    static ScreenTopologySnapshot captureScreenTopology(const platform::Displays& displays);
    // Translocated, in an Applications folder, on a read-only volume, or anywhere else.
    static AppInstallLocation decideInstallLocation(const std::filesystem::path& bundlePath,
                                                    const std::filesystem::path& home,
                                                    const PermissionService& service) {
        return PermissionFlow::decideInstallLocation(bundlePath, home, service);
    }

private:
    void seedFirstRun();
    // Applies every appearance setting the user picks, for the life of the process.
    void subscribeAppearance();
    void logPermissionLaunch(AppInstallLocation location, bool trusted) const;
    // `olderCopyQuitting`: an older copy was asked to quit and may hold the key a moment longer.
    void createEdgeToggleHotKey(bool olderCopyQuitting);
    void startScreenOrchestrator();
    void stopScreenOrchestrator();

    Services services_;

    // Built by the constructor, in this order. The interface's language comes first: every text made later is
    // made in it.
    std::unique_ptr<InterfaceTranslation> translation_;
    // The sound theme behind the desktop's switch for event sounds; none without a sound theme.
    std::unique_ptr<platform::DesktopEventSounds> eventSounds_;
    InstallLineage installLineage_;
    // The logs and traces, shared by the tracker, the runtime and the views; declared before the runtime so
    // they outlive it. The element cache's library sits above the diagnostics', so the delegate keeps it.
    std::unique_ptr<ProcessDiagnostics> diagnostics_;
    std::unique_ptr<AXElementCache> elementCache_;
    // The persisted stores, then the pinned folders with their store (their library sits above the stores'),
    // then the runtime, which reads the display topology and so goes before the stores. The pinned folders
    // go after every assembly that reads them.
    std::unique_ptr<AppStores> stores_;
    std::unique_ptr<PinnedFolderAssembly> pinnedFolders_;
    // Follows the runtime's publications, so it outlives the runtime.
    std::unique_ptr<platform::FreePageRelease> freePageRelease_;
    std::unique_ptr<AppRuntime> runtime_;
    // The permission's state, its coordinator and its guide; the guide observes the coordinator and goes
    // with it, after the assemblies.
    std::unique_ptr<PermissionFlow> permission_;
    bool hasStartedApp_ = false;

    // The applications' own names, for recognising a messaging application's main window, and the names
    // shown for them.
    std::unique_ptr<ApplicationNames> appNames_;
    // Messaging registration and the badges' context while the app runs, with the window titles it admitted.
    std::unique_ptr<MessagingSubscriptions> messagingSubscriptions_;
    // Ended first, by the destructor: the hooks the assemblies hand to views then do nothing.
    platform::Lifetime lifetime_;
    std::unique_ptr<ChipMenuAssembly> chipMenus_;
    std::unique_ptr<StripAssembly> strips_;
    std::unique_ptr<StripAssembly> makeStrips();
    // The Trash and the shelf, and the stack pop-ups over them and the pinned folders, built in this order by
    // the constructor. They go after the panels whose strips and pop-ups use them, and before the stores, the
    // pinned folders and the runtime they read.
    std::unique_ptr<TrashAndShelfAssembly> trashAndShelf_;
    // The file manager's side of the Trash; the report states its automation status.
    std::shared_ptr<platform::FinderScripting> trashFinder_;
    std::unique_ptr<StackPopupAssembly> stackPopups_;
    std::unique_ptr<DrawerAssembly> drawer_;
    bool hasFinishedLaunching_ = false;
    // The older copies of this application, asked to quit at launch.
    OtherInstances otherInstances_;
    std::unique_ptr<WindowLiftAssembly> windowLift_;
    // The taskbar units and what they share; built with the full-screen services by the constructor, the
    // units themselves when the app starts.
    std::unique_ptr<TaskbarUnits> taskbars_;
    // The status menu goes first (it reads the settings coordinator), then the settings (they send feedback),
    // then feedback; all go before the runtime and the stores they read.
    std::unique_ptr<FeedbackAssembly> feedback_;
    std::unique_ptr<SettingsAssembly> settings_;
    std::unique_ptr<StatusMenuAssembly> statusMenu_;
};

} // namespace wrenfold
