#pragma once

#include "accessibility/PermissionService.h"
#include "app/PermissionEffectHandler.h"
#include "app/PermissionRecoveryMachine.h"

#include <QMetaObject>
#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace wrenfold {

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

class AccessibilityPermissionModel;

// The one object through which the application deals with the Accessibility permission: it feeds events to
// the recovery machine in arrival order, performs the effects it returns, runs each episode's trust poller
// and the restore and relaunch steps of a recovery, and publishes what the onboarding window shows.
// Everything else is the handler's, held weakly. Main thread only.
class PermissionRecoveryCoordinator final : public QObject {
    Q_OBJECT

public:
    using MakeModel = std::function<std::shared_ptr<AccessibilityPermissionModel>(PermissionEpisodePurpose,
                                                                                  PermissionEpisode)>;

    // Without `makeModel`, each episode polls with a fresh model over `service` and `location`.
    PermissionRecoveryCoordinator(std::weak_ptr<PermissionEffectHandler> handler, PermissionService service,
                                  AppInstallLocation location, const platform::Clock& clock,
                                  platform::Scheduler& scheduler, MakeModel makeModel = {});
    ~PermissionRecoveryCoordinator() override;

    // May be called from inside an effect: the event is reduced once the current list has been performed.
    void send(const PermissionEvent& event);
    // A watchdog reading, judged by the loss detector at the time it is applied.
    void observeTrustProbe(bool trusted);

    void openApplicationsFolder();
    void openAccessibilitySettings();

    const std::optional<PermissionPresentation>& presentation() const { return presentation_; }
    const PermissionPhase& phase() const { return machine_.phase(); }
    const PermissionLossDetector& detector() const { return detector_; }
    AppInstallLocation installLocation() const { return installLocation_; }
    // The current episode's trust poller, if any; the caller may recheck it (when the application comes back
    // to the front, for instance).
    std::shared_ptr<AccessibilityPermissionModel> model() const { return model_; }

Q_SIGNALS:
    void presentationChanged();

private:
    void perform(const std::vector<PermissionEffect>& effects);
    void performOne(const PermissionEffect& effect);
    void publishPresentation();
    void startEpisode(PermissionEpisodePurpose purpose, PermissionEpisode episode);
    void stopEpisode();
    void startRestoreTask(PermissionEpisode episode);
    void startRelaunchTask(PermissionEpisode episode);
    // A fresh cancellation token for a new recovery task, after cancelling the current one.
    std::shared_ptr<bool> replaceRecoveryTask();
    void cancelRecoveryTask();

    std::optional<PermissionPresentation> presentation_;
    std::weak_ptr<PermissionEffectHandler> handler_;
    PermissionService permissionService_;
    AppInstallLocation installLocation_;
    const platform::Clock& clock_;
    platform::Scheduler& scheduler_;
    MakeModel makeModel_;
    PermissionRecoveryMachine machine_;
    PermissionLossDetector detector_;
    std::shared_ptr<AccessibilityPermissionModel> model_;
    QMetaObject::Connection modelSubscription_;
    std::shared_ptr<bool> recoveryTaskCancelled_;
    PermissionOnboardingState onboardingState_;
    std::deque<PermissionEvent> pendingEvents_;
    bool isDispatching_ = false;
};

} // namespace wrenfold
