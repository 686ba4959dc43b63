#include "settings/SettingsWindowContent.h"

#include "settings/DiagnosticsSession.h"
#include "settings/FeedbackDraftState.h"
#include "settings/InterfaceLanguage.h"
#include "settings/SettingsTab.h"
#include "settings/SettingsText.h"
#include "statusmenu/AppUpdateService.h"
#include "statusmenu/SettingsCoordinator.h"
#include "stores/AppSettingsStore.h"

namespace wrenfold {

SettingsWindowContent::SettingsWindowContent(SettingsWindowServices& services, Objects objects)
    : services_(services), objects_(std::move(objects)) {
    // Every observed object redraws the content; the widgets re-read the tab they show.
    auto& store = objects_.store;
    for (const auto signal :
         {&AppSettingsStore::frontWindowBarChanged, &AppSettingsStore::edgeToggleShortcutChanged,
          &AppSettingsStore::appearanceModeChanged, &AppSettingsStore::scrollReverserEnabledChanged,
          &AppSettingsStore::fullscreenIntentEnabledChanged}) {
        connect(&store, signal, this, &SettingsWindowContent::changed);
    }
    connect(&objects_.coordinator, &SettingsCoordinator::feedbackStateChanged, this,
            &SettingsWindowContent::changed);
    connect(&objects_.coordinator, &SettingsCoordinator::updatesChanged, this,
            &SettingsWindowContent::changed);
    connect(&objects_.tabState, &SettingsTabState::selectedChanged, this, &SettingsWindowContent::changed);
    connect(&objects_.feedbackDraft, &FeedbackDraftState::changed, this, &SettingsWindowContent::changed);
    connect(&objects_.diagnostics, &DiagnosticsSession::changed, this, &SettingsWindowContent::changed);
}

// ---- Alerts

void SettingsWindowContent::presentAlert(SettingsAlert alert) {
    presentedAlert_ = std::move(alert);
    Q_EMIT alertChanged();
}

void SettingsWindowContent::dismissAlert(bool runAction) {
    if (!presentedAlert_)
        return;
    auto alert = std::move(*presentedAlert_);
    presentedAlert_.reset();
    Q_EMIT alertChanged();
    if (runAction && alert.hasAction())
        alert.action();
}

// ---- General

GeneralTabModel SettingsWindowContent::generalTab() const {
    const auto& store = objects_.store;
    const auto& shortcut = store.edgeToggleShortcut();
    return GeneralTabModel{
        .language = currentInterfaceLanguage(),
        .appearance = store.appearanceMode(),
        .frontWindowBar = store.frontWindowBar(),
        .shortcutGlyphs = shortcut ? shortcut->glyphs : GlobalHotKeyShortcut::defaultShortcut().displayGlyphs,
        .showsResetShortcut = shortcut.has_value(),
        .scrollReverserEnabled = store.scrollReverserEnabled(),
        .showsScrollReverserHelp = showsScrollReverserHelp_,
        .showsNoScrollDevice = store.scrollReverserEnabled() && services_.scrollReversalReachesAnyDevice &&
                               !services_.scrollReversalReachesAnyDevice(),
        .showsSetupGuide = objects_.coordinator.nativeVuzePreferencesService().isPresent(),
    };
}

AppLanguageOption SettingsWindowContent::currentInterfaceLanguage() const {
    return InterfaceLanguage::current(InterfaceLanguage::lookUp(services_.defaults, services_.environment),
                                      services_.bundleLocalization);
}

void SettingsWindowContent::applyInterfaceLanguage(AppLanguageOption option) {
    const auto previous = currentInterfaceLanguage();
    // Stored even when unchanged: a user who followed the system's language is pinned to it from now on.
    InterfaceLanguage::store(services_.defaults, option);
    Q_EMIT changed();
    if (option == previous)
        return;
    presentAlert(
        SettingsAlert::make(settingsString("Language"),
                            settingsString("The language change takes effect after Corvelle restarts."),
                            settingsString("Restart Corvelle"), [relaunch = services_.relaunch] {
                                if (relaunch)
                                    relaunch();
                            }));
}

void SettingsWindowContent::setAppearanceMode(AppearanceMode mode) {
    objects_.store.setAppearanceMode(mode);
}

void SettingsWindowContent::setFrontWindowBar(bool value) {
    objects_.store.setFrontWindowBar(value);
}

void SettingsWindowContent::setScrollReverserEnabled(bool value) {
    objects_.store.setScrollReverserEnabled(value);
}

void SettingsWindowContent::applyEdgeToggleShortcut(const std::optional<StoredHotKeyShortcut>& shortcut) {
    GlobalHotKeyShortcut live = GlobalHotKeyShortcut::defaultShortcut();
    if (shortcut) {
        if (const auto verdict = hotKeyShortcutVerdict(shortcut->keyCode, shortcut->carbonModifiers);
            verdict != HotKeyShortcutVerdict::accepted) {
            presentAlert(SettingsAlert::shortcutProblem(verdict, shortcut->glyphs));
            return;
        }
        live.keyCode = shortcut->keyCode;
        live.carbonModifiers = shortcut->carbonModifiers;
        live.displayGlyphs = shortcut->glyphs;
    }
    const auto status = objects_.coordinator.registerHotKey(live);
    if (status.kind != GlobalHotKeyMonitor::RegistrationStatus::Kind::registered) {
        // The registrar has already put the previous shortcut back into force.
        presentAlert(SettingsAlert::shortcutProblem(std::nullopt, live.displayGlyphs));
        return;
    }
    objects_.store.setEdgeToggleShortcut(shortcut);
}

void SettingsWindowContent::presentRejectedKeyAlert() {
    presentAlert(SettingsAlert::rejectedKey());
}

void SettingsWindowContent::setShowsScrollReverserHelp(bool value) {
    if (value == showsScrollReverserHelp_)
        return;
    showsScrollReverserHelp_ = value;
    Q_EMIT changed();
}

void SettingsWindowContent::showWelcomeGuide() {
    if (objects_.onShowWelcomeGuide)
        objects_.onShowWelcomeGuide();
}

// ---- Advanced

AdvancedTabModel SettingsWindowContent::advancedTab() const {
    return AdvancedTabModel{.fullscreenIntentEnabled = objects_.store.fullscreenIntentEnabled()};
}

void SettingsWindowContent::setFullscreenIntentEnabled(bool value) {
    objects_.store.setFullscreenIntentEnabled(value);
}

// ---- About

AboutTabModel SettingsWindowContent::aboutTab() const {
    const auto* updates = objects_.coordinator.updateService();
    const bool hasController = updates && updates->isStarted();
    return AboutTabModel{
        .versionLine = objects_.coordinator.appVersionLine(),
        .canCheckForUpdates = updates && updates->canCheckForUpdates(),
        .automaticallyChecks = hasController && updates->automaticallyChecks(),
        .automaticallyDownloads = hasController && updates->automaticallyDownloads(),
        .canChangeAutomaticDownloads = hasController && updates->automaticallyChecks(),
        .updatesComeWithTheSystem = updates && !updates->hasUpdateService(),
    };
}

void SettingsWindowContent::requestUpdateCheck() {
    auto* updates = objects_.coordinator.updateService();
    if (updates && !updates->hasUpdateService()) {
        // The check would find nothing and say nothing: the user hears where updates come from instead.
        presentAlert(SettingsAlert::make(
            settingsString("No Update Service"),
            settingsString("Corvelle is updated with the rest of your system, by its package manager.")));
        return;
    }
    if (updates)
        updates->checkForUpdates();
}

void SettingsWindowContent::setAutomaticallyChecks(bool value) {
    if (auto* updates = objects_.coordinator.updateService())
        updates->setAutomaticallyChecks(value);
    // Announced even when nothing was written, so the switch redraws with the framework's real value.
    objects_.coordinator.announceUpdateSettingsChanged();
}

void SettingsWindowContent::setAutomaticallyDownloads(bool value) {
    if (auto* updates = objects_.coordinator.updateService())
        updates->setAutomaticallyDownloads(value);
    objects_.coordinator.announceUpdateSettingsChanged();
}

} // namespace wrenfold
