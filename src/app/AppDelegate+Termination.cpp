#include "app/AppDelegate.h"

#include "app/PermissionEvent.h"
#include "app/PermissionFlow.h"
#include "chips/ChipMenuAssembly.h"
#include "diagnostics/IssueLog.h"
#include "platform/FileOpener.h"
#include "platform/Paths.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "runtime/AppRuntime.h"
#include "settings/SettingsAssembly.h"
#include "statusmenu/StatusMenuAssembly.h"
#include "stores/AppStores.h"
#include "stores/BadgeStore.h"
#include "stores/GlobalHotKeyMonitor.h"
#include "stores/MessagingSubscriptions.h"
#include "stores/RunningApplicationStore.h"
#include "trash/TrashAndShelfAssembly.h"
#include "windowlift/WindowLiftAssembly.h"

namespace wrenfold {

void AppDelegate::suspendPanelsAndStores() {
    stopScreenOrchestrator();
    trashAndShelf_->stop();
    messagingSubscriptions_->cancel();
    stores_->badges().stop();
    if (runtime_)
        runtime_->shutdown();
    stores_->running().stop();
    chipMenus_->stopDocumentUsage();
    if (statusMenu_)
        statusMenu_->stop();
    // What was saved while stopping is on disk before the process goes.
    services_.defaults.flush();
}

bool AppDelegate::shouldTerminate() {
    if (auto* hotKey = edgeToggleHotKey())
        hotKey->unregister();
    permission_->send(PermissionEvent::of(PermissionEvent::Kind::terminationRequested));
    return windowLift_->mayQuitNow(services_.quit);
}

void AppDelegate::requestTermination() {
    if (shouldTerminate() && services_.quit)
        services_.quit();
}

void AppDelegate::willTerminate() {
    issueLog().flushNow();
    if (auto* hotKey = edgeToggleHotKey())
        hotKey->unregister();
    permission_->send(PermissionEvent::of(PermissionEvent::Kind::terminationRequested));
    windowLift_->stop();
    stopScreenOrchestrator();
    trashAndShelf_->stop();
    if (runtime_)
        runtime_->shutdown();
    chipMenus_->stopDocumentUsage();
    // Quitting is no answer to the welcome guide: it is offered again at the next start.
    if (statusMenu_)
        statusMenu_->stop();
    // What was saved while stopping is on disk before the process goes.
    services_.defaults.flush();
}

void AppDelegate::setActivationPolicy(PermissionActivationPolicy policy) {
    permission_->setActivationPolicy(policy);
}

void AppDelegate::startWatchdog() {
    permission_->startWatchdog();
}

void AppDelegate::stopWatchdog() {
    permission_->stopWatchdog();
}

void AppDelegate::releaseHotKey() {
    if (auto* hotKey = edgeToggleHotKey())
        hotKey->unregister();
}

void AppDelegate::registerHotKey() {
    if (auto* hotKey = edgeToggleHotKey())
        hotKey->registerHotKey();
}

void AppDelegate::freezeLift() {
    windowLift_->freeze();
}

void AppDelegate::unfreezeLift() {
    windowLift_->unfreeze();
}

void AppDelegate::restoreLiftedWindows(PermissionEpisode, std::function<void()> completion) {
    windowLift_->restoreLiftedWindows(std::move(completion));
}

// Through the normal quit path, so window lift gets its chance to put windows back.
void AppDelegate::terminateSelf() {
    requestTermination();
}

void AppDelegate::launchNewInstance(PermissionEpisode, std::function<void(LaunchResult)> completion) {
    services_.workspace.openApplication(
        services_.bundlePath, platform::OpenConfiguration{.activates = true, .createsNewInstance = true},
        [completion = std::move(completion)](
            std::expected<platform::RunningApplication, platform::WorkspaceError> opened) {
            if (opened)
                completion({});
            else
                completion(std::unexpected(std::string("The application could not be opened.")));
        });
}

void AppDelegate::showGuide() {
    permission_->showGuide();
}

void AppDelegate::updateGuide() {
    permission_->updateGuide();
}

void AppDelegate::closeGuide() {
    permission_->closeGuide();
}

// The guide of a copy that cannot run asks the user to copy it into a folder of their own: their home.
void AppDelegate::openApplicationsFolder() {
    platform::Logger(services_.log, "permissions").info("permission guide: open the home folder");
    if (services_.fileOpener)
        services_.fileOpener->open(services_.paths.home());
}

void AppDelegate::openAccessibilitySettings() {
    platform::Logger(services_.log, "permissions").info("permission guide: open the Accessibility settings");
}

} // namespace wrenfold
