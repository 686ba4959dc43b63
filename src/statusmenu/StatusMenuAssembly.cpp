#include "statusmenu/StatusMenuAssembly.h"

#include "model/EnvironmentSwitch.h"
#include "platform/Clock.h"
#include "platform/Screens.h"
#include "platform/SystemLog.h"
#include "platform/host/NoUpdatesFramework.h"
#include "platform/ui/ScreenCoordinates.h"
#include "statusmenu/AppUpdateService.h"
#include "statusmenu/NativeVuzePreferencesService.h"
#include "statusmenu/ScrollReverserMonitor.h"
#include "statusmenu/SettingsCoordinator.h"
#include "statusmenu/StatusMenuController.h"
#include "statusmenu/StatusMenuView.h"
#include "statusmenu/WelcomeGuideWindow.h"
#include "stores/AppSettingsStore.h"
#include "stores/ShortcutText.h"

#include <QPoint>

#include <type_traits>

namespace wrenfold {

namespace {

// A hook left empty does nothing, as the menu's own empty callbacks do.
template <class F> bool isSet(const F& work) {
    if constexpr (std::is_constructible_v<bool, const F&>)
        return static_cast<bool>(work);
    else
        return true;
}

} // namespace

StatusMenuAssembly::StatusMenuAssembly(Services services) : services_(std::move(services)) {}

StatusMenuAssembly::~StatusMenuAssembly() = default;

StatusMenuController& StatusMenuAssembly::statusMenuController() {
    if (statusMenuController_)
        return *statusMenuController_;
    // Every call the menu makes answers a default value once the assembly is gone, or when its hook is empty.
    const auto guarded = [token = lifetime_.token()](auto work) {
        return [token, work](auto&&... args) {
            using Result = std::invoke_result_t<decltype(work)&, decltype(args)...>;
            if (token.isAlive() && isSet(work))
                return work(std::forward<decltype(args)>(args)...);
            return Result();
        };
    };
    StatusMenuController::Callbacks callbacks{
        .isAccessibilityTrusted = guarded(services_.isAccessibilityTrusted),
        .onShowDebugConsole = guarded(services_.showDebugConsole),
        .onExportDebugSnapshot = guarded(services_.exportDebugSnapshot),
        .onShowSettings = guarded(services_.showSettings),
        .onMenuVisibilityChanged = guarded(services_.menuVisibilityChanged),
        .onQuit = guarded(services_.quit),
        .hotKeyGlyphs = guarded([this] {
            const auto& stored = services_.settings.edgeToggleShortcut();
            return shortcuttext::fromGlyphs(stored ? stored->glyphs
                                                   : GlobalHotKeyShortcut::defaultShortcut().displayGlyphs);
        }),
        .isToggleHotKeyRegistered = guarded(services_.isToggleHotKeyRegistered),
        .connectedScreens = guarded([this] {
            return services_.screens ? connectedScreens(services_.screens->screens())
                                     : std::vector<ConnectedScreen>{};
        }),
        .openAccessibilitySettings = guarded(services_.openAccessibilitySettings),
        .presentAlert = guarded(services_.presentAlert),
        .closeMenu = guarded([this] {
            if (statusMenuView_)
                statusMenuView_->close();
        }),
        .post = [&scheduler =
                     services_.scheduler](std::function<void()> work) { scheduler.post(std::move(work)); },
    };
    statusMenuController_ = std::make_unique<StatusMenuController>(
        services_.settings, services_.settingsCoordinator(), std::move(callbacks));
    statusMenuView_ = std::make_unique<StatusMenuView>(*statusMenuController_);
    if (services_.screens)
        statusMenuScreensObservation_ = services_.screens->observeChanges(
            guarded([this] { statusMenuController_->refreshConnectedScreens(); }));
    if (!services_.hasSystemTray || !services_.hasSystemTray())
        platform::Logger(services_.log, "status-menu")
            .notice("no system tray: the status item is absent until one comes; the menu pops up from the "
                    "taskbar");
    return *statusMenuController_;
}

void StatusMenuAssembly::makeStatusItemSoon(platform::TimeInterval delay) {
    if (statusMenuController_)
        return;
    statusMenuTimer_ = services_.scheduler.after(delay, [this] { statusMenuController(); });
}

void StatusMenuAssembly::presentTaskbarMenu(const QPoint& global) {
    auto& controller = statusMenuController();
    controller.isPresentedFromTaskbar = true;
    controller.refreshMenuState();
    controller.isPreparedForTaskbarPresentation = true;
    statusMenuView_->popUp(global);
}

void StatusMenuAssembly::showWelcomeIfNeeded() {
    auto& settings = services_.settings;
    if (settings.hasSeenWelcome())
        return;
    auto& preferences = services_.settingsCoordinator().nativeVuzePreferencesService();
    // Without the native Vuze its state cannot be read: the guide is not offered, and it stays unseen.
    if (!preferences.isPresent())
        return;
    if (preferences.isSandboxed()) {
        settings.setHasSeenWelcome(true);
        return;
    }
    preferences.currentAutohideState(
        [this, token = lifetime_.token(), &settings](std::optional<NativeVuzeAutohideState> state) {
            // Unreadable: asked again at the next start.
            if (!token.isAlive() || !state || settings.hasSeenWelcome())
                return;
            if (state->enabled)
                settings.setHasSeenWelcome(true);
            else
                showWelcomeWindow();
        });
}

void StatusMenuAssembly::showWelcomeWindow() {
    // The guide is about the native Vuze alone.
    if (!services_.settingsCoordinator().nativeVuzePreferencesService().isPresent())
        return;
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
    const auto token = lifetime_.token();
    welcomeWindow_ = std::make_unique<WelcomeGuideWindow>(
        QStringLiteral("Corvelle"),
        token.guard([this](WelcomeGuideSelection selection) { applyWelcomeSelection(selection); }),
        token.guard([this] { dismissWelcome(); }),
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

void StatusMenuAssembly::dismissWelcome() {
    services_.settings.setHasSeenWelcome(true);
    if (auto window = std::move(welcomeWindow_)) {
        window->closeQuietly();
        // The click that got here is still being delivered to the window's button.
        window.release()->deleteLater();
    }
}

void StatusMenuAssembly::applyWelcomeSelection(const WelcomeGuideSelection& selection) {
    dismissWelcome();
    if (selection.isEmpty())
        return;
    services_.settingsCoordinator().applyNativeVuzePreferences(
        selection.hidesVuze ? std::optional<double>(AppSettingsStore::kAutoHideNever) : std::nullopt,
        selection.usesScaleMinimizeEffect, selection.minimizesIntoAppIcon,
        [this, token = lifetime_.token()](SettingsCoordinator::VuzeApplyResult result) {
            if (token.isAlive() && result.error)
                services_.presentAlert("Couldn’t Change Vuze Settings", result.error->description());
        });
}

void StatusMenuAssembly::applyScrollReverserSetting(bool enabled) {
    if (!hasSubscribedScrollReverser_) {
        hasSubscribedScrollReverser_ = true;
        auto* store = &services_.settings;
        QObject::connect(store, &AppSettingsStore::scrollReverserEnabledChanged, store,
                         lifetime_.token().guard(
                             [this, store] { applyScrollReverserSetting(store->scrollReverserEnabled()); }));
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

AppUpdateService& StatusMenuAssembly::updateService() {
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

void StatusMenuAssembly::stop() {
    scrollReverser_.reset();
    if (auto window = std::move(welcomeWindow_))
        window->closeQuietly();
}

} // namespace wrenfold
