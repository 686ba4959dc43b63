#pragma once

#include "accessibility/PermissionService.h"
#include "app/PermissionOnboardingState.h"
#include "platform/Scheduler.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace wrenfold {

namespace platform {
class Clock;
}

// The trust poller of one permission episode: checks the Accessibility trust once a second on the main
// thread, turns to the stalled guidance after 8 s without it, and reports the grant exactly once. Always
// owned through a shared pointer: a polling tick keeps the model alive while it runs, because the grant it
// reports may end the episode that owns the model.
class AccessibilityPermissionModel final : public QObject,
                                           public std::enable_shared_from_this<AccessibilityPermissionModel> {
    Q_OBJECT

public:
    static constexpr platform::TimeInterval pollInterval = 1.0;
    static constexpr platform::TimeInterval stallAfter = 8.0;

    // Checks the trust once, at creation.
    static std::shared_ptr<AccessibilityPermissionModel> make(PermissionService service,
                                                              AppInstallLocation location,
                                                              const platform::Clock& clock,
                                                              platform::Scheduler& scheduler);

    const PermissionOnboardingState& state() const { return state_; }
    AppInstallLocation installLocation() const { return installLocation_; }
    bool isPolling() const { return timer_.isActive(); }

    // Called once, when the grant is first seen.
    std::function<void()> onGranted;
    // Called with the new value whenever the observed trust changes.
    std::function<void(bool)> onTrustStatusChanged;

    void startPolling();
    void recheck();
    void stopPolling() { timer_.cancel(); }
    // Asks the system for its permission prompt at most once per model, and only where it can help: a usable
    // copy that is not trusted yet. The answer is ignored; the grant is only learnt by polling.
    void requestSystemPromptOnce();

Q_SIGNALS:
    void stateChanged(const wrenfold::PermissionOnboardingState& state);

private:
    AccessibilityPermissionModel(PermissionService service, AppInstallLocation location,
                                 const platform::Clock& clock, platform::Scheduler& scheduler);
    void assignState(PermissionOnboardingState state);

    PermissionService permissionService_;
    AppInstallLocation installLocation_;
    const platform::Clock& clock_;
    platform::Scheduler& scheduler_;
    PermissionOnboardingState state_;
    std::optional<platform::TimeInterval> pollingStartedAt_;
    platform::TimerHandle timer_;
    bool didRequestPrompt_ = false;
    bool didNotifyGranted_ = false;
    bool lastObservedTrust_ = false;
};

} // namespace wrenfold
