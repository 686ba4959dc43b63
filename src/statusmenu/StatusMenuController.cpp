#include "statusmenu/StatusMenuController.h"

#include "panels/TaskbarScreenMenuPresentation.h"
#include "statusmenu/AppUpdateService.h"
#include "statusmenu/NativeVuzeDelayPresentation.h"
#include "statusmenu/SettingsCoordinator.h"
#include "stores/AppSettingsStore.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace wrenfold {

namespace {

using Kind = StatusMenuRow::Kind;

StatusMenuRow makeRow(Kind kind, StatusMenuItem item, std::string title) {
    StatusMenuRow row;
    row.kind = kind;
    row.item = item;
    row.title = std::move(title);
    return row;
}
StatusMenuRow action(StatusMenuItem item, std::string title, bool checked = false) {
    auto row = makeRow(Kind::action, item, std::move(title));
    row.isChecked = checked;
    return row;
}
StatusMenuRow header(StatusMenuItem item, std::string title) {
    auto row = makeRow(Kind::header, item, std::move(title));
    row.isEnabled = false;
    return row;
}
StatusMenuRow separator() {
    return makeRow(Kind::separator, StatusMenuItem::none, {});
}

StatusMenuRow delaySlider(StatusMenuItem item, const std::string& accessibilityTitle, double delay) {
    const int step = AppSettingsStore::sliderStep(delay);
    const std::string text = NativeVuzeDelayPresentation::label(step);
    auto row = makeRow(Kind::delaySlider, item, accessibilityTitle);
    row.accessibilityLabel = accessibilityTitle + "，" + text;
    row.value = step;
    row.valueText = text;
    return row;
}

std::vector<StatusMenuRow> screenRows(const TaskbarScreenMenuPresentation& presentation) {
    std::vector<StatusMenuRow> rows;
    for (const auto& row : presentation.rows) {
        if (const auto* heading = std::get_if<TaskbarScreenMenuPresentation::Header>(&row)) {
            rows.push_back(header(StatusMenuItem::none, heading->title));
        } else if (const auto* option = std::get_if<TaskbarScreenMenuPresentation::Item>(&row)) {
            auto entry = action(StatusMenuItem::taskbarScreenOption, option->title, option->isChecked);
            entry.representedObject = option->selection.identifier();
            entry.indentation = 1;
            entry.hint = option->hint;
            rows.push_back(std::move(entry));
        } else {
            rows.push_back(separator());
        }
    }
    return rows;
}

} // namespace

StatusMenuController::StatusMenuController(AppSettingsStore& store, SettingsCoordinator& coordinator,
                                           Callbacks callbacks)
    : store_(store), coordinator_(coordinator), callbacks_(std::move(callbacks)) {
    edgeDelay_ = store_.edgeAutoHideDelay();
    nativeVuzeDelay_ = store_.nativeVuzeAutoHideDelay();
    taskbarHeight_ = static_cast<int>(std::lround(store_.vuzePanelHeight().points));
    connect(&store_, &AppSettingsStore::edgeAutoHideDelayChanged, this, [this] {
        if (edgeDelay_ == store_.edgeAutoHideDelay())
            return;
        edgeDelay_ = store_.edgeAutoHideDelay();
        changed();
    });
    connect(&coordinator_, &SettingsCoordinator::launchAtLoginStateChanged, this, [this] { changed(); });
    showsUpdateRow_ = hasPendingUpdate();
    connect(&coordinator_, &SettingsCoordinator::updatesChanged, this, [this] {
        if (!isMenuOpen_)
            showsUpdateRow_ = hasPendingUpdate();
        changed();
    });
    for (const auto signal :
         {&AppSettingsStore::showShelfChanged, &AppSettingsStore::showTrashChanged,
          &AppSettingsStore::hoverStyleChanged, &AppSettingsStore::windowLiftEnabledChanged,
          &AppSettingsStore::taskbarScreenPlacementChanged})
        connect(&store_, signal, this, [this] { changed(); });
    refreshConnectedScreens();
    restartSystemTruthRefresh();
}

StatusMenuController::~StatusMenuController() {
    lifetime_.end();
}

void StatusMenuController::refreshConnectedScreens() {
    auto screens =
        callbacks_.connectedScreens ? callbacks_.connectedScreens() : std::vector<ConnectedScreen>{};
    if (screens == connectedScreensCache_)
        return;
    connectedScreensCache_ = std::move(screens);
    changed();
}

StatusMenuModel StatusMenuController::model() const {
    StatusMenuModel menu;
    auto& rows = menu.rows;
    auto warning = action(StatusMenuItem::permissionWarning, "Accessibility Permission Required");
    warning.symbol = "exclamationmark.triangle.fill";
    warning.isVisible = !accessibilityTrusted_;
    rows.push_back(warning);
    auto warningSeparator = separator();
    warningSeparator.isVisible = !accessibilityTrusted_;
    rows.push_back(warningSeparator);

    const auto login = launchAtLoginMenuItem(coordinator_.launchAtLoginState());
    auto loginRow = action(StatusMenuItem::launchAtLogin, login.title, login.isOn);
    loginRow.isEnabled = login.isEnabled;
    rows.push_back(loginRow);
    auto loginItems = action(StatusMenuItem::openLoginItemsSettings, "Open Login Items Settings…");
    loginItems.isVisible = showsLoginItemsSettings_;
    rows.push_back(loginItems);
    rows.push_back(separator());

    const bool registered = callbacks_.isToggleHotKeyRegistered && callbacks_.isToggleHotKeyRegistered();
    auto edgeSection =
        header(StatusMenuItem::edgeSection,
               NativeVuzeDelayPresentation::edgeSectionTitle(
                   registered, callbacks_.hotKeyGlyphs ? callbacks_.hotKeyGlyphs() : std::string()));
    edgeSection.isTranslated = true;
    rows.push_back(edgeSection);
    rows.push_back(delaySlider(StatusMenuItem::edgeSlider, "Corvelle wake delay", edgeDelay_));
    rows.push_back(separator());

    rows.push_back(header(StatusMenuItem::taskbarSizeSection, "Taskbar Size"));
    auto size = makeRow(Kind::sizeSlider, StatusMenuItem::taskbarSizeSlider, "Taskbar Size");
    size.accessibilityLabel = "Taskbar Size";
    size.value = taskbarHeight_;
    size.valueText = std::to_string(taskbarHeight_);
    rows.push_back(size);
    rows.push_back(separator());

    // A desktop without the native Vuze gets no row that would act on it.
    const bool hasNativeVuze = coordinator_.nativeVuzePreferencesService().isPresent();
    auto vuzeSection = header(StatusMenuItem::nativeVuzeSection, NativeVuzeDelayPresentation::sectionTitle());
    vuzeSection.isTranslated = true;
    vuzeSection.isVisible = hasNativeVuze;
    rows.push_back(vuzeSection);
    auto vuzeSlider = delaySlider(StatusMenuItem::nativeVuzeSlider, "Vuze wake delay", nativeVuzeDelay_);
    vuzeSlider.isVisible = hasNativeVuze;
    rows.push_back(vuzeSlider);
    auto apply = makeRow(Kind::applyRow, StatusMenuItem::nativeVuzeApply, "Apply");
    apply.accessibilityLabel = nativeVuzeApplyTitle_;
    apply.isVisible = hasNativeVuze && showsNativeVuzeApply_;
    apply.valueText = "The Vuze will restart";
    rows.push_back(apply);
    auto vuzeSeparator = separator();
    vuzeSeparator.isVisible = hasNativeVuze;
    rows.push_back(vuzeSeparator);

    std::vector<TaskbarScreenMenuPresentation::ConnectedScreen> screens;
    for (const auto& screen : connectedScreensCache_)
        screens.push_back({screen.uuid, screen.title});
    const auto presentation = TaskbarScreenMenuPresentation::make(store_.taskbarScreenPlacement(), screens);
    auto screenMenu = makeRow(Kind::submenu, StatusMenuItem::taskbarScreen, "Single/Multi-Display Mode");
    screenMenu.isVisible = !presentation.isHidden;
    screenMenu.children = screenRows(presentation);
    rows.push_back(screenMenu);
    rows.push_back(action(StatusMenuItem::showShelf, "Show Shelf", store_.showShelf()));
    rows.push_back(action(StatusMenuItem::showTrash, "Show Trash", store_.showTrash()));
    rows.push_back(action(StatusMenuItem::hoverName, "Show app name on hover",
                          store_.hoverStyle() == HoverStyle::standard));
    rows.push_back(action(StatusMenuItem::windowLift, "Keep maximized windows above the taskbar",
                          store_.windowLiftEnabled()));
    rows.push_back(separator());
    auto settings = action(StatusMenuItem::settings, "Settings…");
    settings.keyEquivalent = ",";
    rows.push_back(settings);
    auto vuzeSettings = action(StatusMenuItem::openNativeVuzeSettings, "Vuze Settings…");
    vuzeSettings.isVisible = hasNativeVuze;
    rows.push_back(vuzeSettings);
    const auto* updates = coordinator_.updateService();
    auto update = action(StatusMenuItem::installUpdate, {});
    update.isVisible = showsUpdateRow_;
    if (updates && updates->pendingUpdateVersion()) {
        const auto& version = *updates->pendingUpdateVersion();
        const bool ready = updates->isPendingUpdateReadyToInstall();
        update.title = ready ? "Restart to Update to " + version + "…" : "Install " + version + "…";
        update.accessibilityLabel = ready ? "Restart to update to " + version + " — update downloaded"
                                          : "Install " + version + " — update available";
        update.symbol = "●";
    }
    update.isEnabled = updates && updates->canCheckForUpdates();
    rows.push_back(update);
    menu.updateAvailable = hasPendingUpdate();
    auto quit = action(StatusMenuItem::quit, "Quit Corvelle");
    quit.keyEquivalent = "q";
    rows.push_back(quit);
    return menu;
}

void StatusMenuController::refreshMenuState() {
    accessibilityTrusted_ = !callbacks_.isAccessibilityTrusted || callbacks_.isAccessibilityTrusted();
    showsLoginItemsSettings_ =
        launchAtLoginMenuItem(coordinator_.launchAtLoginState()).showsLoginItemsSettings;
    // An uncommitted Vuze draft is discarded: the slider shows what the Vuze has.
    tracker_ = {};
    nativeVuzeDelay_ = store_.nativeVuzeAutoHideDelay();
    showsNativeVuzeApply_ = false;
    edgeDelay_ = store_.edgeAutoHideDelay();
    taskbarHeight_ = static_cast<int>(std::lround(store_.vuzePanelHeight().points));
    showsUpdateRow_ = hasPendingUpdate();
    changed();
}

bool StatusMenuController::hasPendingUpdate() const {
    const auto* updates = coordinator_.updateService();
    return updates && updates->pendingUpdateVersion().has_value();
}

void StatusMenuController::menuWillOpen() {
    isMenuOpen_ = true;
    if (callbacks_.onMenuVisibilityChanged)
        callbacks_.onMenuVisibilityChanged(true);
    if (!isPreparedForTaskbarPresentation)
        refreshMenuState();
    isPreparedForTaskbarPresentation = false;
    restartSystemTruthRefresh();
}

void StatusMenuController::menuDidClose() {
    isMenuOpen_ = false;
    isPresentedFromTaskbar = false;
    if (coordinator_.taskbarHeightSessionHandler)
        coordinator_.taskbarHeightSessionHandler(false);
    if (callbacks_.onMenuVisibilityChanged)
        callbacks_.onMenuVisibilityChanged(false);
    restartSystemTruthRefresh();
}

void StatusMenuController::restartSystemTruthRefresh() {
    const std::uint64_t generation = ++systemTruthGeneration_;
    struct Pending {
        int remaining = 2;
        bool launchTaken = false;
        bool vuzeTaken = false;
    };
    auto pending = std::make_shared<Pending>();
    const auto finish = [this, generation, pending] {
        if (--pending->remaining > 0 || generation != systemTruthGeneration_ || !isMenuOpen_ ||
            isPresentedFromTaskbar)
            return;
        if (pending->launchTaken || (pending->vuzeTaken && !tracker_.pending)) {
            if (pending->vuzeTaken && !tracker_.pending)
                nativeVuzeDelay_ = store_.nativeVuzeAutoHideDelay();
            changed();
        }
    };
    const auto token = lifetime_.token();
    coordinator_.refreshLaunchAtLoginState(token.guard([pending, finish](bool taken) {
        pending->launchTaken = taken;
        finish();
    }));
    coordinator_.refreshNativeVuzeState(token.guard([pending, finish](bool taken) {
        pending->vuzeTaken = taken;
        finish();
    }));
}

void StatusMenuController::activate(StatusMenuItem item, const std::string& representedObject) {
    const auto afterSwitch = [this] {
        showsLoginItemsSettings_ =
            launchAtLoginMenuItem(coordinator_.launchAtLoginState()).showsLoginItemsSettings;
        changed();
    };
    switch (item) {
    case StatusMenuItem::launchAtLogin:
        toggleLaunchAtLogin();
        return;
    case StatusMenuItem::openLoginItemsSettings:
        coordinator_.launchAtLoginService().openLoginItemsSettings();
        return;
    case StatusMenuItem::showShelf:
        store_.setShowShelf(!store_.showShelf());
        return afterSwitch();
    case StatusMenuItem::showTrash:
        store_.setShowTrash(!store_.showTrash());
        return afterSwitch();
    case StatusMenuItem::hoverName:
        store_.setHoverStyle(store_.hoverStyle() == HoverStyle::standard ? HoverStyle::quiet
                                                                         : HoverStyle::standard);
        return afterSwitch();
    case StatusMenuItem::windowLift:
        store_.setWindowLiftEnabled(!store_.windowLiftEnabled());
        return afterSwitch();
    case StatusMenuItem::taskbarScreenOption:
        selectTaskbarScreen(representedObject);
        return;
    case StatusMenuItem::settings:
        if (callbacks_.closeMenu)
            callbacks_.closeMenu();
        if (callbacks_.onShowSettings && callbacks_.post)
            callbacks_.post(lifetime_.token().guard([this] { callbacks_.onShowSettings(); }));
        return;
    case StatusMenuItem::openNativeVuzeSettings:
        if (!coordinator_.nativeVuzePreferencesService().openVuzeSettings() && callbacks_.presentAlert)
            callbacks_.presentAlert(
                "Can’t Open Vuze Settings",
                "Open System Settings and go to Desktop & Vuze (on macOS 12, Vuze & Menu Bar).");
        return;
    case StatusMenuItem::permissionWarning:
        if (callbacks_.openAccessibilitySettings)
            callbacks_.openAccessibilitySettings();
        return;
    case StatusMenuItem::installUpdate:
        if (callbacks_.closeMenu)
            callbacks_.closeMenu();
        if (auto* updates = coordinator_.updateService())
            updates->checkForUpdates();
        return;
    case StatusMenuItem::quit:
        if (callbacks_.onQuit)
            callbacks_.onQuit();
        return;
    default:
        return;
    }
}

void StatusMenuController::showDebugConsole() {
    if (callbacks_.onShowDebugConsole)
        callbacks_.onShowDebugConsole();
}

void StatusMenuController::exportDebugSnapshot() {
    if (callbacks_.onExportDebugSnapshot)
        callbacks_.onExportDebugSnapshot();
}

void StatusMenuController::toggleLaunchAtLogin() {
    const auto state = coordinator_.launchAtLoginState();
    if (state == LaunchAtLoginState::unsupported)
        return;
    const auto result = coordinator_.setLaunchAtLogin(state != LaunchAtLoginState::on);
    if (!result && callbacks_.presentAlert)
        callbacks_.presentAlert("Couldn’t Change Open at Login", describe(result.error()));
    showsLoginItemsSettings_ =
        launchAtLoginMenuItem(coordinator_.launchAtLoginState()).showsLoginItemsSettings;
    changed();
}

void StatusMenuController::selectTaskbarScreen(const std::string& identifier) {
    const auto selection = TaskbarScreenMenuPresentation::Selection::fromIdentifier(identifier);
    if (!selection)
        return;
    using SelectionKind = TaskbarScreenMenuPresentation::Selection::Kind;
    switch (selection->kind) {
    case SelectionKind::followMouse:
        return store_.setTaskbarScreenPlacement(TaskbarScreenPlacement::followMouse());
    case SelectionKind::allScreens:
        return store_.setTaskbarScreenPlacement(TaskbarScreenPlacement::allScreens());
    case SelectionKind::allScreensPerDisplay:
        return store_.setTaskbarScreenPlacement(TaskbarScreenPlacement::allScreensPerDisplay());
    case SelectionKind::screen:
        break;
    }
    const auto connected =
        std::find_if(connectedScreensCache_.begin(), connectedScreensCache_.end(),
                     [&](const ConnectedScreen& screen) { return screen.uuid == selection->uuid; });
    const auto& current = store_.taskbarScreenPlacement();
    // A display no longer connected keeps the name it was pinned with.
    std::string name = connected != connectedScreensCache_.end()              ? connected->title
                       : current.mode == TaskbarScreenPlacement::Mode::pinned ? current.pinnedSelection.name
                                                                              : std::string();
    store_.setTaskbarScreenPlacement(TaskbarScreenPlacement::pinned({selection->uuid, std::move(name)}));
}

void StatusMenuController::edgeSliderChanged(int step) {
    edgeDelay_ = AppSettingsStore::autoHideDelay(std::clamp(step, 0, 31));
    store_.setEdgeAutoHideDelay(edgeDelay_);
    // The taskbar may show its new auto-hide at once: the menu no longer holds it up.
    if (!isPresentedFromTaskbar && callbacks_.onMenuVisibilityChanged)
        callbacks_.onMenuVisibilityChanged(false);
    changed();
}

void StatusMenuController::sizeSliderChanged(double value) {
    const int height = std::isfinite(value) ? std::clamp(static_cast<int>(std::lround(value)), 32, 120) : 54;
    taskbarHeight_ = height;
    if (store_.vuzePanelHeight().points == height)
        return;
    store_.setVuzePanelHeight(VuzePanelHeight{static_cast<double>(height)});
    if (coordinator_.taskbarHeightUpdateHandler)
        coordinator_.taskbarHeightUpdateHandler();
}

void StatusMenuController::sizeSliderTracking(bool tracking) {
    if (coordinator_.taskbarHeightSessionHandler)
        coordinator_.taskbarHeightSessionHandler(tracking);
}

void StatusMenuController::nativeVuzeSliderChanged(int step) {
    const double previous = nativeVuzeDelay_;
    nativeVuzeDelay_ = AppSettingsStore::autoHideDelay(std::clamp(step, 0, 31));
    if (!tracker_.baseline)
        tracker_.baseline = previous;
    tracker_.pending = nativeVuzeDelay_;
    if (!nativeVuzeTracking_)
        nativeVuzeDraftChanged(nativeVuzeDelay_);
    changed();
}

void StatusMenuController::nativeVuzeSliderTracking(bool tracking) {
    nativeVuzeTracking_ = tracking;
    if (tracking) {
        if (!tracker_.baseline)
            tracker_.baseline = nativeVuzeDelay_;
        return;
    }
    nativeVuzeDraftChanged(nativeVuzeDelay_);
    changed();
}

void StatusMenuController::nativeVuzeDraftChanged(double delay) {
    showsNativeVuzeApply_ = NativeVuzeDelayPresentation::needsApply(store_.nativeVuzeAutoHideDelay(), delay);
    if (showsNativeVuzeApply_)
        nativeVuzeApplyTitle_ = NativeVuzeDelayPresentation::applyTitle(delay);
}

void StatusMenuController::applyNativeVuze() {
    const auto tracker = tracker_;
    tracker_ = {};
    if (tracker.baseline && tracker.pending && *tracker.baseline != *tracker.pending)
        commitNativeVuzeDelay(*tracker.pending);
}

void StatusMenuController::commitNativeVuzeDelay(double delay) {
    if (callbacks_.closeMenu)
        callbacks_.closeMenu();
    auto run = lifetime_.token().guard([this, delay] {
        coordinator_.applyNativeVuzePreferences(
            delay, false, false, lifetime_.token().guard([this](SettingsCoordinator::VuzeApplyResult result) {
                nativeVuzeDelay_ = result.storedDelay;
                showsNativeVuzeApply_ = false;
                changed();
                if (result.error && callbacks_.presentAlert)
                    callbacks_.presentAlert("Couldn’t Change Vuze Settings", result.error->description());
            }));
    });
    if (callbacks_.post)
        callbacks_.post(run);
    else
        run();
}

} // namespace wrenfold
