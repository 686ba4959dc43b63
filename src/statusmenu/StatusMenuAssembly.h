#pragma once

#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/Workspace.h"

#include <functional>
#include <memory>
#include <string>

class QPoint;

namespace wrenfold {

namespace platform {
class Clock;
class Environment;
class EventTaps;
class Screens;
class SystemLog;
class UpdateFramework;
} // namespace platform

class AppSettingsStore;
class AppUpdateService;
class ScrollReverserMonitor;
class SettingsCoordinator;
class StatusMenuController;
class StatusMenuView;
class WelcomeGuideWindow;
struct WelcomeGuideSelection;

// The status menu and what it offers beside the settings: the menu as data and its tray and pop-up view
// (whose display submenu follows the screens), the welcome guide, the scroll reverser and the update wrapper.
// Each is built on first use and kept for the process. Main thread only.
class StatusMenuAssembly {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        const platform::Environment& environment;
        platform::SystemLog& log;
        // The screens the display submenu lists and the welcome guide is centred on; without them the
        // submenu is empty and the guide stays put.
        platform::Screens* screens = nullptr;
        // Session-wide input taps; without them the scroll reverser is off.
        platform::EventTaps* eventTaps = nullptr;
        // The software-update framework; without one no update is ever found.
        platform::UpdateFramework* updates = nullptr;
        // Whether a system tray hosts the status item; without one the menu only pops up from the taskbar.
        // Asked when the status item is made: on a session bus the answer is a round trip, and without a
        // bus the attempt to reach one takes tens of ms.
        std::function<bool()> hasSystemTray = {};
        // Where the scroll reverser's trace lines go.
        std::function<void(const std::string&)> printLine = {};
        AppSettingsStore& settings;
        // The settings coordinator, built on first use by its owner.
        std::function<SettingsCoordinator&()> settingsCoordinator = {};
        // A warning of a title and a message.
        std::function<void(const std::string& title, const std::string& message)> presentAlert = {};
        // What the menu's items reach elsewhere.
        std::function<bool()> isAccessibilityTrusted = {};
        std::function<bool()> isToggleHotKeyRegistered = {};
        std::function<void()> showDebugConsole = {};
        std::function<void()> exportDebugSnapshot = {};
        std::function<void()> showSettings = {};
        std::function<void()> openAccessibilitySettings = {};
        std::function<void(bool visible)> menuVisibilityChanged = {};
        std::function<void()> quit = {};
    };

    explicit StatusMenuAssembly(Services services);
    ~StatusMenuAssembly();
    StatusMenuAssembly(const StatusMenuAssembly&) = delete;
    StatusMenuAssembly& operator=(const StatusMenuAssembly&) = delete;

    StatusMenuController& statusMenuController();
    StatusMenuView* statusMenuView() const { return statusMenuView_.get(); }
    // Makes the status item on a later pass of the event loop, or `delay` seconds from now; nothing once
    // made.
    void makeStatusItemSoon(platform::TimeInterval delay = 0);
    // The taskbar asked for its menu: refreshed, then popped up at `global`.
    void presentTaskbarMenu(const QPoint& global);

    // The welcome guide: offered once after the taskbar started while the Vuze does not auto-hide.
    void showWelcomeIfNeeded();
    void showWelcomeWindow();
    void applyWelcomeSelection(const WelcomeGuideSelection& selection);
    void dismissWelcome();
    WelcomeGuideWindow* welcomeWindow() const { return welcomeWindow_.get(); }

    // On with the setting and the environment switch, where the session can be tapped; off otherwise.
    void applyScrollReverserSetting(bool enabled);
    ScrollReverserMonitor* scrollReverser() const { return scrollReverser_.get(); }
    // The update wrapper, started once by the launch when the copy runs from a usable place.
    AppUpdateService& updateService();

    // The taskbar stops: no scroll reversal, and the welcome guide is closed without an answer, so it is
    // offered again at the next start.
    void stop();

private:
    Services services_;
    std::unique_ptr<StatusMenuController> statusMenuController_;
    std::unique_ptr<StatusMenuView> statusMenuView_;
    // The display submenu follows displays connected and removed while the taskbar runs.
    platform::WorkspaceObservation statusMenuScreensObservation_;
    platform::TimerHandle statusMenuTimer_;
    std::unique_ptr<WelcomeGuideWindow> welcomeWindow_;
    std::unique_ptr<ScrollReverserMonitor> scrollReverser_;
    std::unique_ptr<platform::UpdateFramework> ownUpdateFramework_;
    std::unique_ptr<AppUpdateService> updateService_;
    bool hasSubscribedScrollReverser_ = false;
    bool hasLoggedNoEventTaps_ = false;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
