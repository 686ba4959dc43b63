#include "windowlift/WindowLiftAssembly.h"

#include "stores/AppSettingsStore.h"

namespace wrenfold {

WindowLiftAssembly::WindowLiftAssembly(Services services) : services_(std::move(services)) {}

WindowLiftAssembly::~WindowLiftAssembly() {
    QObject::disconnect(settingSubscription_);
}

void WindowLiftAssembly::start(std::weak_ptr<WindowLiftAvoidanceHost> host) {
    auto controllerServices = services_.controller;
    controllerServices.issueLog = &services_.issueLog();
    controller_ = std::make_unique<WindowLiftAvoidanceController>(std::move(controllerServices),
                                                                  std::move(host), services_.isTrusted);
    applySetting(services_.settings.windowLiftEnabled());
    // Returns at once when window lift already runs or the setting is off.
    controller_->start(services_.controller.environment);
    settingSubscription_ = QObject::connect(
        &services_.settings, &AppSettingsStore::windowLiftEnabledChanged,
        lifetime_.token().guard([this] { applySetting(services_.settings.windowLiftEnabled()); }));
}

void WindowLiftAssembly::stop() {
    if (controller_)
        controller_->stop();
}

void WindowLiftAssembly::applySetting(bool enabled) {
    auto* lift = controller_.get();
    if (!lift || lift->isEnabledBySetting == enabled)
        return;
    lift->isEnabledBySetting = enabled;
    if (!enabled)
        lift->stop();
    else if (!lift->isPermissionFrozen())
        lift->start(services_.controller.environment);
}

void WindowLiftAssembly::freeze() {
    if (controller_)
        controller_->freeze("permissionUncertain");
}

void WindowLiftAssembly::unfreeze() {
    if (controller_ && controller_->isPermissionFrozen())
        controller_->unfreeze();
}

// The quit waits only for window lift to put back the windows it moved, and only while the permission holds
// (without it nothing can be moved back). The wait has no time-out: a put-back that keeps failing is given up
// by window lift itself, after its retries.
bool WindowLiftAssembly::mayQuitNow(std::function<void()> quit) {
    auto* lift = controller_.get();
    if (!lift || !services_.isTrusted())
        return true;
    if (quitPending_)
        return false;
    lift->stop();
    if (!lift->hasRestoreTask())
        return true; // nothing was moved: nothing to wait for
    quitPending_ = true;
    // The controller keeps the callback, so it runs only while this assembly lives.
    lift->whenRestored([this, quit = std::move(quit)] {
        quitPending_ = false;
        if (quit)
            quit();
    });
    return false;
}

void WindowLiftAssembly::restoreLiftedWindows(std::function<void()> completion) {
    if (!controller_) {
        completion();
        return;
    }
    controller_->restoreLiftedWindows([this, &scheduler = services_.controller.scheduler,
                                       token = lifetime_.token(), completion = std::move(completion)] {
        // Dropped once control is back in the main loop, not from inside its own callback.
        scheduler.post(token, [this] {
            QObject::disconnect(settingSubscription_);
            controller_.reset();
        });
        completion();
    });
}

} // namespace wrenfold
