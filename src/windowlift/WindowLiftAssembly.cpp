#include "app/AppDelegate.h"

#include "accessibility/PermissionService.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "stores/AppSettingsStore.h"
#include "windowlift/WindowLiftAvoidanceController.h"

// Window lift in the running taskbar: made when the taskbar starts, run with its setting, frozen and put back
// by the permission recovery, stopped (windows put back) at quit.
namespace wrenfold {

void AppDelegate::startWindowLift() {
    windowLiftAvoidanceController_ = std::make_unique<WindowLiftAvoidanceController>(
        WindowLiftAvoidanceController::Services{.clock = services_.clock,
                                                .scheduler = services_.scheduler,
                                                .queues = services_.queues,
                                                .log = services_.log,
                                                .environment = services_.environment,
                                                .accessibility = services_.accessibility,
                                                .windowServer = services_.windowServer,
                                                .workspace = services_.workspace,
                                                .displays = services_.displays,
                                                .processes = services_.processes,
                                                .pointer = services_.pointerState,
                                                .issueLog = &issueLog()},
        // The units say where their strips lie; without panels there is no strip to keep clear.
        std::weak_ptr<WindowLiftAvoidanceHost>(panelCoordinator_),
        [&accessibility = services_.accessibility] { return accessibility.isProcessTrusted(); });
    applyWindowLiftSetting(settingsStore_->windowLiftEnabled());
    // Returns at once when window lift already runs or the setting is off.
    windowLiftAvoidanceController_->start(services_.environment);
    windowLiftSettingSubscription_ = QObject::connect(
        settingsStore_.get(), &AppSettingsStore::windowLiftEnabledChanged, [weak = weak_from_this()] {
            if (const auto self = weak.lock())
                self->applyWindowLiftSetting(self->settingsStore_->windowLiftEnabled());
        });
}

void AppDelegate::stopWindowLift() {
    if (windowLiftAvoidanceController_)
        windowLiftAvoidanceController_->stop();
}

void AppDelegate::applyWindowLiftSetting(bool enabled) {
    auto* lift = windowLiftAvoidanceController_.get();
    if (!lift || lift->isEnabledBySetting == enabled)
        return;
    lift->isEnabledBySetting = enabled;
    if (!enabled)
        lift->stop();
    else if (!lift->isPermissionFrozen())
        lift->start(services_.environment);
}

void AppDelegate::freezeLift() {
    if (windowLiftAvoidanceController_)
        windowLiftAvoidanceController_->freeze("permissionUncertain");
}

void AppDelegate::unfreezeLift() {
    if (windowLiftAvoidanceController_ && windowLiftAvoidanceController_->isPermissionFrozen())
        windowLiftAvoidanceController_->unfreeze();
}

// Puts back what window lift moved, then drops window lift: a recovered permission relaunches the
// application.
void AppDelegate::restoreLiftedWindows(PermissionEpisode, std::function<void()> completion) {
    if (!windowLiftAvoidanceController_) {
        completion();
        return;
    }
    windowLiftAvoidanceController_->restoreLiftedWindows(
        [weak = weak_from_this(), &scheduler = services_.scheduler, completion = std::move(completion)] {
            // Dropped once control is back in the main loop, not from inside its own callback.
            scheduler.post([weak] {
                if (const auto self = weak.lock()) {
                    QObject::disconnect(self->windowLiftSettingSubscription_);
                    self->windowLiftAvoidanceController_.reset();
                }
            });
            completion();
        });
}

} // namespace wrenfold
