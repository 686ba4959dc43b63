#include "app/PermissionRecoveryCoordinator.h"

#include "app/AccessibilityPermissionModel.h"
#include "platform/Clock.h"

#include <QPointer>

namespace wrenfold {

PermissionRecoveryCoordinator::PermissionRecoveryCoordinator(
    std::weak_ptr<PermissionEffectHandler> handler, PermissionService service, AppInstallLocation location,
    const platform::Clock& clock, platform::Scheduler& scheduler, MakeModel makeModel)
    : handler_(std::move(handler)), permissionService_(std::move(service)), installLocation_(location),
      clock_(clock), scheduler_(scheduler), makeModel_(std::move(makeModel)) {
    if (!makeModel_) {
        makeModel_ = [this](PermissionEpisodePurpose, PermissionEpisode) {
            return AccessibilityPermissionModel::make(permissionService_, installLocation_, clock_,
                                                      scheduler_);
        };
    }
}

PermissionRecoveryCoordinator::~PermissionRecoveryCoordinator() {
    cancelRecoveryTask();
    stopEpisode();
}

void PermissionRecoveryCoordinator::send(const PermissionEvent& event) {
    pendingEvents_.push_back(event);
    if (isDispatching_)
        return;
    isDispatching_ = true;
    while (!pendingEvents_.empty()) {
        const PermissionEvent next = std::move(pendingEvents_.front());
        pendingEvents_.pop_front();
        perform(machine_.reduce(next));
    }
    isDispatching_ = false;
}

void PermissionRecoveryCoordinator::observeTrustProbe(bool trusted) {
    send(PermissionEvent::trustVerdict(detector_.observe(trusted, clock_.uptime())));
}

void PermissionRecoveryCoordinator::openApplicationsFolder() {
    if (auto handler = handler_.lock())
        handler->openApplicationsFolder();
}

void PermissionRecoveryCoordinator::openAccessibilitySettings() {
    if (auto handler = handler_.lock())
        handler->openAccessibilitySettings();
}

void PermissionRecoveryCoordinator::perform(const std::vector<PermissionEffect>& effects) {
    for (const auto& effect : effects)
        performOne(effect);
    publishPresentation();
}

void PermissionRecoveryCoordinator::performOne(const PermissionEffect& effect) {
    using Kind = PermissionEffect::Kind;
    // Loaded per effect: an earlier effect may have released the handler.
    const auto handler = handler_.lock();
    const auto withHandler = [&handler](auto&& call) {
        if (handler)
            call(*handler);
    };
    switch (effect.kind) {
    case Kind::setActivationPolicy:
        return withHandler([&](auto& h) { h.setActivationPolicy(effect.policy); });
    case Kind::startPermissionEpisode:
        return startEpisode(effect.purpose, effect.episode);
    case Kind::restoreLiftedWindows:
        return startRestoreTask(effect.episode);
    case Kind::launchNewInstance:
        return startRelaunchTask(effect.episode);
    case Kind::startApp:
        return withHandler([](auto& h) { h.startApp(); });
    // The window's first frame already shows the new state.
    case Kind::showGuide:
        publishPresentation();
        return withHandler([](auto& h) { h.showGuide(); });
    case Kind::updateGuide:
        publishPresentation();
        return withHandler([](auto& h) { h.updateGuide(); });
    case Kind::closeGuide:
        publishPresentation();
        return withHandler([](auto& h) { h.closeGuide(); });
    case Kind::stopPermissionEpisode:
        return stopEpisode();
    case Kind::requestSystemPrompt:
        if (model_)
            model_->requestSystemPromptOnce();
        return;
    case Kind::recheckNow:
        if (model_)
            model_->recheck();
        return;
    case Kind::startWatchdog:
        detector_ = {};
        return withHandler([](auto& h) { h.startWatchdog(); });
    case Kind::stopWatchdog:
        return withHandler([](auto& h) { h.stopWatchdog(); });
    case Kind::freezeLift:
        return withHandler([](auto& h) { h.freezeLift(); });
    case Kind::unfreezeLift:
        return withHandler([](auto& h) { h.unfreezeLift(); });
    case Kind::suspendPanelsAndStores:
        return withHandler([](auto& h) { h.suspendPanelsAndStores(); });
    case Kind::releaseHotKey:
        return withHandler([](auto& h) { h.releaseHotKey(); });
    case Kind::registerHotKey:
        return withHandler([](auto& h) { h.registerHotKey(); });
    case Kind::cancelRecoveryTask:
        return cancelRecoveryTask();
    case Kind::terminateSelf:
        return withHandler([](auto& h) { h.terminateSelf(); });
    }
}

void PermissionRecoveryCoordinator::publishPresentation() {
    auto next = PermissionRecoveryMachine::presentation(machine_.phase(), onboardingState_);
    if (next == presentation_)
        return;
    presentation_ = std::move(next);
    Q_EMIT presentationChanged();
}

void PermissionRecoveryCoordinator::startEpisode(PermissionEpisodePurpose purpose,
                                                 PermissionEpisode episode) {
    stopEpisode();
    model_ = makeModel_(purpose, episode);
    onboardingState_ = model_->state();
    modelSubscription_ = connect(model_.get(), &AccessibilityPermissionModel::stateChanged, this,
                                 [this](const PermissionOnboardingState& state) {
                                     onboardingState_ = state;
                                     publishPresentation();
                                 });
    publishPresentation();
    model_->onGranted = [self = QPointer(this), episode] {
        if (self)
            self->send(PermissionEvent::withEpisode(PermissionEvent::Kind::grantObserved, episode));
    };
    model_->startPolling();
}

void PermissionRecoveryCoordinator::stopEpisode() {
    disconnect(modelSubscription_);
    if (!model_)
        return;
    model_->onGranted = nullptr;
    model_->stopPolling();
    model_.reset();
}

std::shared_ptr<bool> PermissionRecoveryCoordinator::replaceRecoveryTask() {
    cancelRecoveryTask();
    recoveryTaskCancelled_ = std::make_shared<bool>(false);
    return recoveryTaskCancelled_;
}

void PermissionRecoveryCoordinator::cancelRecoveryTask() {
    if (recoveryTaskCancelled_)
        *recoveryTaskCancelled_ = true;
    recoveryTaskCancelled_.reset();
}

void PermissionRecoveryCoordinator::startRestoreTask(PermissionEpisode episode) {
    scheduler_.post([self = QPointer(this), cancelled = replaceRecoveryTask(), episode] {
        const auto handler = self && !*cancelled ? self->handler_.lock() : nullptr;
        if (!handler)
            return;
        handler->restoreLiftedWindows(episode, [self, cancelled, episode] {
            if (self && !*cancelled)
                self->send(PermissionEvent::withEpisode(PermissionEvent::Kind::windowsRestored, episode));
        });
    });
}

void PermissionRecoveryCoordinator::startRelaunchTask(PermissionEpisode episode) {
    scheduler_.post([self = QPointer(this), cancelled = replaceRecoveryTask(), episode] {
        const auto handler = self && !*cancelled ? self->handler_.lock() : nullptr;
        if (!handler)
            return;
        handler->launchNewInstance(episode, [self, cancelled,
                                             episode](PermissionEffectHandler::LaunchResult result) {
            // A superseded or cancelled launch reports nothing, whatever its outcome.
            if (!self || *cancelled)
                return;
            self->send(result
                           ? PermissionEvent::withEpisode(PermissionEvent::Kind::relaunchSucceeded, episode)
                           : PermissionEvent::relaunchFailed(episode, result.error()));
        });
    });
}

} // namespace wrenfold
