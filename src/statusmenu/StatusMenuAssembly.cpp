#include "app/AppDelegate.h"

#include "model/EnvironmentSwitch.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Screens.h"
#include "platform/SystemLog.h"
#include "platform/host/NoUpdatesFramework.h"
#include "platform/host/XdgAutostartLoginItems.h"
#include "platform/sim/SimNativeVuze.h"
#include "platform/ui/ScreenCoordinates.h"
#include "runtime/AppRuntime.h"
#include "statusmenu/AppUpdateService.h"
#include "statusmenu/LaunchAtLoginService.h"
#include "statusmenu/NativeVuzePreferencesService.h"
#include "statusmenu/ScrollReverserMonitor.h"
#include "statusmenu/SettingsCoordinator.h"
#include "statusmenu/StatusMenuController.h"
#include "statusmenu/StatusMenuView.h"
#include "statusmenu/WelcomeGuideWindow.h"
#include "stores/AppSettingsStore.h"
#include "stores/GlobalHotKeyMonitor.h"

#include <QPoint>

#include <type_traits>

namespace wrenfold {

SettingsCoordinator& AppDelegate::settingsCoordinator() {
    if (settingsCoordinator_)
        return *settingsCoordinator_;
    nativeVuze_ = std::make_unique<platform::SimNativeVuze>();
    loginItems_ = std::make_unique<platform::XdgAutostartLoginItems>(
        services_.paths.home() / ".config" / "autostart", services_.bundleIdentifier.value_or(""),
        services_.bundlePath / "wrenfold");
    launchAtLoginService_ =
        std::make_unique<LaunchAtLoginService>(*loginItems_, services_.queues, services_.scheduler);
    auto& vuze = *nativeVuze_;
    nativeVuzePreferencesService_ = std::make_unique<NativeVuzePreferencesService>(
        false, vuze,
        VuzePreferenceDomain{[&vuze] { return vuze.synchronizes(); },
                             [&vuze](const std::string& key) { return vuze.value(key); }},
        // This desktop has no settings pane of the Vuze to open.
        [](const std::string&) { return false; }, services_.queues, services_.scheduler);
    settingsCoordinator_ = std::make_unique<SettingsCoordinator>(
        *settingsStore_, *launchAtLoginService_, *nativeVuzePreferencesService_, &updateService(),
        feedbackSubmitter(),
        SettingsCoordinator::AppIdentity{.shortVersion = services_.session.version,
                                         .buildNumber = services_.session.build,
                                         .bundlePath = services_.bundlePath,
                                         .systemVersion = services_.session.operatingSystem,
                                         .language = "en"});
    // Holds the delegate weakly; without it or its monitor the registration fails.
    settingsCoordinator_->hotKeyRegistrar =
        [weak = weak_from_this()](
            const GlobalHotKeyShortcut& shortcut) -> GlobalHotKeyMonitor::RegistrationStatus {
        const auto self = weak.lock();
        if (!self || !self->edgeToggleHotKey_)
            return {GlobalHotKeyMonitor::RegistrationStatus::Kind::registrationFailed, -50};
        return self->edgeToggleHotKey_->updateShortcut(shortcut);
    };
    return *settingsCoordinator_;
}

StatusMenuController& AppDelegate::statusMenuController() {
    if (statusMenuController_)
        return *statusMenuController_;
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    // Callbacks hold the delegate weakly and answer a default value once it is gone.
    const auto withSelf = [weak](auto work) {
        return [weak, work](auto&&... args) {
            using Result = std::invoke_result_t<decltype(work)&, AppDelegate&, decltype(args)...>;
            if (const auto self = weak.lock())
                return work(*self, std::forward<decltype(args)>(args)...);
            return Result();
        };
    };
    StatusMenuController::Callbacks callbacks{
        .isAccessibilityTrusted =
            withSelf([](AppDelegate& self) { return self.cachedAccessibilityTrusted_; }),
        .onShowDebugConsole = withSelf([](AppDelegate& self) { self.showDebugConsole(); }),
        .onExportDebugSnapshot = withSelf([](AppDelegate& self) { self.runtime().exportDebugSnapshot(); }),
        .onShowSettings = withSelf([](AppDelegate& self) { self.showSettings(); }),
        .onMenuVisibilityChanged = withSelf([](AppDelegate& self, bool visible) {
            if (self.panelCoordinator_)
                self.panelCoordinator_->setTaskbarMenuOpen(visible);
        }),
        .onQuit = withSelf([](AppDelegate& self) { self.requestTermination(); }),
        .hotKeyGlyphs = withSelf([](AppDelegate& self) {
            const auto& stored = self.settingsStore_->edgeToggleShortcut();
            return stored ? stored->glyphs : GlobalHotKeyShortcut::defaultShortcut().displayGlyphs;
        }),
        .isToggleHotKeyRegistered = withSelf([](AppDelegate& self) {
            return self.edgeToggleHotKey_ && self.edgeToggleHotKey_->isRegistered();
        }),
        .connectedScreens = withSelf([](AppDelegate& self) {
            return self.services_.screens ? connectedScreens(self.services_.screens->screens())
                                          : std::vector<ConnectedScreen>{};
        }),
        .openAccessibilitySettings = withSelf([](AppDelegate& self) { self.openAccessibilitySettings(); }),
        .presentAlert = withSelf([](AppDelegate& self, const std::string& title, const std::string& message) {
            self.presentAlert(title, message);
        }),
        .closeMenu = withSelf([](AppDelegate& self) {
            if (self.statusMenuView_)
                self.statusMenuView_->close();
        }),
        .post = [&scheduler =
                     services_.scheduler](std::function<void()> work) { scheduler.post(std::move(work)); },
    };
    statusMenuController_ =
        std::make_unique<StatusMenuController>(*settingsStore_, settingsCoordinator(), std::move(callbacks));
    statusMenuView_ = std::make_unique<StatusMenuView>(*statusMenuController_, services_.hasSystemTray);
    if (services_.screens)
        statusMenuScreensObservation_ = services_.screens->observeChanges(
            withSelf([](AppDelegate& self) { self.statusMenuController_->refreshConnectedScreens(); }));
    if (!statusMenuView_->hasTrayIcon())
        platform::Logger(services_.log, "status-menu")
            .notice("no system tray: the status item is absent; the menu pops up from the taskbar");
    return *statusMenuController_;
}

void AppDelegate::presentTaskbarMenu(const QPoint& global) {
    auto& controller = statusMenuController();
    controller.isPresentedFromTaskbar = true;
    controller.refreshMenuState();
    controller.isPreparedForTaskbarPresentation = true;
    statusMenuView_->popUp(global);
}

void AppDelegate::presentAlert(const std::string& title, const std::string& message) {
    platform::Logger(services_.log, "alerts")
        .notice("{}: {}", {platform::pub(title), platform::pub(message)});
    if (services_.presentAlert)
        services_.presentAlert(title, message);
}

void AppDelegate::showWelcomeIfNeeded() {
    if (settingsStore_->hasSeenWelcome())
        return;
    settingsCoordinator();
    if (nativeVuzePreferencesService_->isSandboxed()) {
        settingsStore_->setHasSeenWelcome(true);
        return;
    }
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    nativeVuzePreferencesService_->currentAutohideState([weak](std::optional<NativeVuzeAutohideState> state) {
        const auto self = weak.lock();
        // Unreadable: asked again at the next start.
        if (!self || !state || self->settingsStore_->hasSeenWelcome())
            return;
        if (state->enabled)
            self->settingsStore_->setHasSeenWelcome(true);
        else
            self->showWelcomeWindow();
    });
}

void AppDelegate::showWelcomeWindow() {
    if (welcomeWindow_) {
        welcomeWindow_->raise();
        welcomeWindow_->activateWindow();
        return;
    }
    std::optional<platform::Rect> visibleFrame;
    std::optional<double> primaryMaxY;
    if (services_.screens) {
        const auto screens = services_.screens->screens();
        if (!screens.empty()) {
            visibleFrame = screens[services_.screens->mainScreenIndex().value_or(0)].visibleFrame;
            primaryMaxY = screens.front().frame.maxY();
        }
    }
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    welcomeWindow_ = std::make_unique<WelcomeGuideWindow>(
        QStringLiteral("Corvelle"),
        [weak](WelcomeGuideSelection selection) {
            if (const auto self = weak.lock())
                self->applyWelcomeSelection(selection);
        },
        [weak] {
            if (const auto self = weak.lock())
                self->dismissWelcome();
        },
        visibleFrame ? std::optional(visibleFrame->height()) : std::nullopt);
    if (visibleFrame) {
        // Centred on the screen the user works on.
        const auto area = platform::ui::ScreenCoordinates(*primaryMaxY).toQt(*visibleFrame);
        welcomeWindow_->move(
            (area.center() - QPointF(welcomeWindow_->width(), welcomeWindow_->height()) / 2).toPoint());
    }
    welcomeWindow_->show();
    welcomeWindow_->raise();
    welcomeWindow_->activateWindow();
}

void AppDelegate::dismissWelcome() {
    settingsStore_->setHasSeenWelcome(true);
    if (auto window = std::move(welcomeWindow_)) {
        window->closeQuietly();
        // The click that got here is still being delivered to the window's button.
        window.release()->deleteLater();
    }
}

void AppDelegate::applyWelcomeSelection(const WelcomeGuideSelection& selection) {
    dismissWelcome();
    if (selection.isEmpty())
        return;
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    settingsCoordinator().applyNativeVuzePreferences(
        selection.hidesVuze ? std::optional<double>(AppSettingsStore::kAutoHideNever) : std::nullopt,
        selection.usesScaleMinimizeEffect, selection.minimizesIntoAppIcon,
        [weak](SettingsCoordinator::VuzeApplyResult result) {
            if (const auto self = weak.lock(); self && result.error)
                self->presentAlert("Couldn’t Change Vuze Settings", result.error->description());
        });
}

void AppDelegate::applyScrollReverserSetting(bool enabled) {
    if (!hasSubscribedScrollReverser_) {
        hasSubscribedScrollReverser_ = true;
        auto* store = settingsStore_.get();
        QObject::connect(store, &AppSettingsStore::scrollReverserEnabledChanged, store,
                         [weak = weak_from_this(), store] {
                             if (const auto self = weak.lock())
                                 self->applyScrollReverserSetting(store->scrollReverserEnabled());
                         });
    }
    if (!enabled || !isEnabled(EnvironmentSwitch::scrollReverser, services_.environment)) {
        scrollReverser_.reset();
        return;
    }
    if (!services_.eventTaps) {
        if (!std::exchange(hasLoggedNoEventTaps_, true))
            platform::Logger(services_.log, "scroll-reverser")
                .notice("no event taps on this desktop: scroll reversal is off");
        return;
    }
    if (!scrollReverser_)
        scrollReverser_ = std::make_unique<ScrollReverserMonitor>(ScrollReverserMonitor::Services{
            .taps = *services_.eventTaps,
            .clock = services_.clock,
            .log = services_.log,
            .traces = isEnabled(EnvironmentSwitch::scrollReverserTrace, services_.environment),
            .printLine = services_.printLine});
    scrollReverser_->start();
}

AppUpdateService& AppDelegate::updateService() {
    if (updateService_)
        return *updateService_;
    if (!services_.updates)
        ownUpdateFramework_ = std::make_unique<platform::NoUpdatesFramework>();
#ifdef NDEBUG
    constexpr bool kDevelopmentBuild = false;
#else
    constexpr bool kDevelopmentBuild = true;
#endif
    updateService_ = std::make_unique<AppUpdateService>(
        AppUpdateService::Services{.framework = services_.updates ? *services_.updates : *ownUpdateFramework_,
                                   .environment = services_.environment,
                                   .log = services_.log,
                                   .activate = {},
                                   .allowsFeedOverride = kDevelopmentBuild});
    return *updateService_;
}

} // namespace wrenfold
