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
