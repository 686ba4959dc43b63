#include "app/AccessibilityPermissionModel.h"

#include "platform/Clock.h"

#include <algorithm>
#include <utility>

namespace wrenfold {

std::shared_ptr<AccessibilityPermissionModel>
AccessibilityPermissionModel::make(PermissionService service, AppInstallLocation location,
                                   const platform::Clock& clock, platform::Scheduler& scheduler) {
    return std::shared_ptr<AccessibilityPermissionModel>(
        new AccessibilityPermissionModel(std::move(service), location, clock, scheduler));
}

AccessibilityPermissionModel::AccessibilityPermissionModel(PermissionService service,
                                                           AppInstallLocation location,
                                                           const platform::Clock& clock,
                                                           platform::Scheduler& scheduler)
    : permissionService_(std::move(service)), installLocation_(location), clock_(clock),
      scheduler_(scheduler) {
    lastObservedTrust_ = permissionService_.trustCheck();
    if (!isUsable(location))
        state_ = PermissionOnboardingState::moveToApplications(location);
    else
        state_.kind = lastObservedTrust_ ? PermissionOnboardingState::Kind::granted
                                         : PermissionOnboardingState::Kind::waiting;
}

void AccessibilityPermissionModel::startPolling() {
    if (!isUsable(installLocation_) || didNotifyGranted_)
        return;
    if (!pollingStartedAt_)
        pollingStartedAt_ = clock_.uptime();
    recheck();
    if (state_.kind == PermissionOnboardingState::Kind::granted || timer_.isActive())
        return;
    // Ticks go through a posted task so a recheck never runs inside another main-thread operation.
    timer_ = scheduler_.every(pollInterval, [this] {
        scheduler_.post([weak = weak_from_this()] {
            if (auto model = weak.lock())
                model->recheck();
        });
    });
}

void AccessibilityPermissionModel::recheck() {
    if (!isUsable(installLocation_) || didNotifyGranted_)
        return;
    const platform::TimeInterval now = clock_.uptime();
    if (!pollingStartedAt_)
        pollingStartedAt_ = now;
    const bool trusted = permissionService_.trustCheck();
    if (trusted != lastObservedTrust_) {
        lastObservedTrust_ = trusted;
        if (onTrustStatusChanged)
            onTrustStatusChanged(trusted);
    }
    const platform::TimeInterval elapsed = std::max(0.0, now - *pollingStartedAt_);
    using Kind = PermissionOnboardingState::Kind;
    if (state_.kind != Kind::moveToApplications)
        assignState({trusted ? Kind::granted : (elapsed >= stallAfter ? Kind::stalled : Kind::waiting)});
    if (state_.kind != Kind::granted)
        return;
    didNotifyGranted_ = true;
    timer_.cancel();
    // Taken out first: the callback may end the episode and release this model's owner.
    auto granted = std::exchange(onGranted, nullptr);
    if (granted)
        granted();
}

void AccessibilityPermissionModel::requestSystemPromptOnce() {
    if (!isUsable(installLocation_) || state_.kind == PermissionOnboardingState::Kind::granted ||
        didRequestPrompt_)
        return;
    didRequestPrompt_ = true;
    permissionService_.promptRequest();
}

void AccessibilityPermissionModel::assignState(PermissionOnboardingState state) {
    if (state == state_)
        return;
    state_ = state;
    Q_EMIT stateChanged(state_);
}

} // namespace wrenfold
