#include "app/AppDelegate.h"

#include "app/PermissionFlow.h"
#include "appearance/AppAppearance.h"
#include "diagnostics/ProcessDiagnostics.h"
#include "folders/PinnedFolderAssembly.h"
#include "platform/Paths.h"
#include "platform/StandardOutput.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"
#include "stacks/StackPopupAssembly.h"
#include "statusmenu/AppUpdateService.h"
#include "statusmenu/StatusMenuAssembly.h"
#include "stores/AppSettingsStore.h"
#include "stores/AppStores.h"
#include "stores/GlobalHotKeyMonitor.h"
#include "stores/KeptAppStore.h"

namespace wrenfold {

namespace {
constexpr platform::TimeInterval kStatusItemAtLatest = 1.0;
} // namespace

void AppDelegate::finishLaunching() {
    if (hasFinishedLaunching_)
        return;
    hasFinishedLaunching_ = true;

    platform::makeStandardOutputLineBuffered();
    issueLog();
    stackPopups_->runSnapshotIfRequested();
    diagnostics_->installStallProbe();
    if (installLineage_ == InstallLineage::pristine)
        seedFirstRun();
    subscribeAppearance();

    permission_->decideAtLaunch(services_.bundlePath, services_.paths.home());
    logPermissionLaunch(permission_->installLocation(), permission_->cachedTrusted());

    if (isUsable(permission_->installLocation())) {
        createEdgeToggleHotKey(otherInstances_.terminate());
        statusMenu().updateService().start();
    }

    permission_->startCoordinator(weak_from_this());
    // The status item comes after the strips' first frame (see `makeStrips`), which its menu's first fonts
    // and widgets and the question whether a tray hosts it would hold back; at the latest a second after
    // launch, for a taskbar that starts hidden or has no screen.
    statusMenu().makeStatusItemSoon(kStatusItemAtLatest);
}

void AppDelegate::seedFirstRun() {
    stores_->settings().applyFirstRunWindowLiftDefault(installLineage_);
    stores_->settings().markPerDisplaySeedPendingIfPristine(installLineage_);
    stores_->kept().seedAppsLauncherOnFreshInstall(installLineage_, services_.workspace);
    // The user's Downloads folder, when the account has one.
    const auto downloads = services_.paths.home() / "Downloads";
    std::error_code error;
    pinnedFolders_->store().seedDefaultFolder(installLineage_, std::filesystem::is_directory(downloads, error)
                                                                   ? std::optional(downloads.string())
                                                                   : std::nullopt);
}

// The connection goes with the store, so nothing holds it.
void AppDelegate::subscribeAppearance() {
    auto* store = &stores_->settings();
    auto* desktop = services_.desktopAppearance;
    const auto apply = [store, desktop] {
        applyAppearanceMode(store->appearanceMode(),
                            desktop ? desktop->colorScheme() : platform::DesktopColorScheme::noPreference);
    };
    apply();
    QObject::connect(store, &AppSettingsStore::appearanceModeChanged, store, apply);
    if (!desktop)
        return;
    // The desktop's theme turned while the program runs: the views follow it when the appearance is the
    // system's. The store outlives nothing that reaches it here but the delegate, which holds it weakly.
    desktop->onChange([weak = weak_from_this(), apply] {
        const auto self = weak.lock();
        if (!self || !self->stores_)
            return;
        apply();
        self->stores_->settings().noteSystemAppearanceChanged();
    });
}

void AppDelegate::logPermissionLaunch(AppInstallLocation location, bool trusted) const {
    platform::Logger(services_.log, "permissions")
        .info("permission launch version={} build={} location={} trusted={} bundlePath={}",
              {platform::pub(services_.session.version.value_or("unknown")),
               platform::pub(services_.session.build.value_or("unknown")),
               platform::pub(std::string(rawValue(location))), platform::pub(trusted ? "true" : "false"),
               platform::hashed(services_.bundlePath.string())});
}

void AppDelegate::createEdgeToggleHotKey(bool olderCopyQuitting) {
    stores_->createEdgeToggleHotKey(
        [weak = weak_from_this()] {
            if (const auto self = weak.lock())
                self->toggleEdgeAutoHide();
        },
        olderCopyQuitting);
}

void AppDelegate::toggleEdgeAutoHide() {
    const double delay = stores_->settings().edgeAutoHideDelay();
    stores_->settings().setEdgeAutoHideDelay(delay != AppSettingsStore::kAutoHideOff
                                                 ? AppSettingsStore::kAutoHideOff
                                                 : stores_->settings().lastEnabledEdgeAutoHideDelay());
}

} // namespace wrenfold
