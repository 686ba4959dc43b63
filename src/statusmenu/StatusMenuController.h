#pragma once

#include "platform/Lifetime.h"
#include "statusmenu/ScreenIdentity.h"
#include "statusmenu/StatusMenuModel.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

class AppSettingsStore;
class SettingsCoordinator;

// The taskbar's quick control panel: Open at Login, the taskbar's and the Vuze's wake delays, the taskbar
// size, the display mode, four switches, settings and Quit. It keeps the menu as data (model()) and acts on
// what the view reports; settings go to the store, everything else through the coordinator or the callbacks.
// Main thread only.
class StatusMenuController final : public QObject {
    Q_OBJECT

public:
    using ConnectedScreen = wrenfold::ConnectedScreen;
    struct Callbacks {
        std::function<bool()> isAccessibilityTrusted;
        std::function<void()> onShowDebugConsole;
        std::function<void()> onExportDebugSnapshot;
        std::function<void()> onShowSettings;
        std::function<void(bool visible)> onMenuVisibilityChanged;
        std::function<void()> onQuit;
        std::function<std::string()> hotKeyGlyphs;
        std::function<bool()> isToggleHotKeyRegistered;
        std::function<std::vector<ConnectedScreen>()> connectedScreens;
        std::function<void()> openAccessibilitySettings;
        // A warning alert of a title, a message and "OK".
        std::function<void(const std::string& title, const std::string& message)> presentAlert;
        // Closes the open menu (its tracking cancelled without animation).
        std::function<void()> closeMenu;
        // Runs work on the main thread after the current event.
        std::function<void(std::function<void()>)> post;
    };

    StatusMenuController(AppSettingsStore& store, SettingsCoordinator& coordinator, Callbacks callbacks);
    ~StatusMenuController() override;

    StatusMenuModel model() const;
    void refreshMenuState();
    void menuWillOpen();
    void menuDidClose();
    // The screens changed: the display submenu offers the new list.
    void refreshConnectedScreens();

    // Menu items chosen; `representedObject` is a display option's identifier.
    void activate(StatusMenuItem item, const std::string& representedObject = {});
    // The slider rows.
    void edgeSliderChanged(int step);
    void sizeSliderChanged(double value);
    void sizeSliderTracking(bool tracking);
    void nativeVuzeSliderChanged(int step);
    void nativeVuzeSliderTracking(bool tracking);
    void applyNativeVuze();
    // Developer actions: no menu item carries them.
    void showDebugConsole();
    void exportDebugSnapshot();

    bool isMenuOpen() const { return isMenuOpen_; }
    // Written by the application delegate around a pop-up from the taskbar.
    bool isPreparedForTaskbarPresentation = false;
    bool isPresentedFromTaskbar = false;

    struct CommitTracker {
        std::optional<double> baseline;
        std::optional<double> pending;
    };
    const CommitTracker& nativeVuzeCommitTracker() const { return tracker_; }
    double nativeVuzeSliderDelay() const { return nativeVuzeDelay_; }

Q_SIGNALS:
    // The model changed; the view re-reads it.
    void modelChanged();

private:
    void restartSystemTruthRefresh();
    void toggleLaunchAtLogin();
    void selectTaskbarScreen(const std::string& identifier);
    void commitNativeVuzeDelay(double delay);
    void nativeVuzeDraftChanged(double delay);
    void changed() { Q_EMIT modelChanged(); }
    bool hasPendingUpdate() const;

    AppSettingsStore& store_;
    SettingsCoordinator& coordinator_;
    Callbacks callbacks_;
    std::vector<ConnectedScreen> connectedScreensCache_;
    bool isMenuOpen_ = false;
    double edgeDelay_ = 0;
    double nativeVuzeDelay_ = 0;
    int taskbarHeight_ = 54;
    CommitTracker tracker_;
    bool nativeVuzeTracking_ = false;
    bool showsNativeVuzeApply_ = false;
    std::string nativeVuzeApplyTitle_;
    bool accessibilityTrusted_ = true;
    bool showsLoginItemsSettings_ = false;
    // The update row changes its visibility only while the menu is closed.
    bool showsUpdateRow_ = false;
    std::uint64_t systemTruthGeneration_ = 0;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
