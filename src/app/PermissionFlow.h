#pragma once

#include "app/AppInstallLocation.h"
#include "app/PermissionEffectHandler.h"

#include "platform/Workspace.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace wrenfold {

namespace platform {
class Accessibility;
class AppActivation;
class Clock;
class DispatchQueues;
class Scheduler;
class Workspace;
} // namespace platform

class PermissionOnboardingWindow;
class PermissionRecoveryCoordinator;
class PermissionWatchdog;
struct PermissionEvent;
struct PermissionService;

// The Accessibility permission's state for the life of the process: the service that asks the system, where
// this copy runs, the recovery coordinator, the trust watchdog, the last trust answer, the activation policy
// and the permission guide. The guide goes first, before the coordinator it observes. Main thread only.
class PermissionFlow final {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        platform::Accessibility& accessibility;
        platform::Workspace& workspace;
        // This application's own activation: coming to the front re-checks the permission.
        platform::AppActivation& activation;
        // What else the application's coming to the front refreshes, before the re-check.
        std::function<void()> activated;
    };

    explicit PermissionFlow(Services services);
    ~PermissionFlow();
    PermissionFlow(const PermissionFlow&) = delete;
    PermissionFlow& operator=(const PermissionFlow&) = delete;

    // Where this copy runs and whether the system trusts it now; both kept.
    void decideAtLaunch(const std::filesystem::path& bundlePath, const std::filesystem::path& home);
    // The coordinator over the handler's effects, told of the launch. Once, after decideAtLaunch().
    void startCoordinator(std::weak_ptr<PermissionEffectHandler> handler);
    // To the coordinator, once it exists.
    void send(const PermissionEvent& event);
    // An onboarding or recovery episode re-checks at once; done whenever the application comes to the front.
    void recheck();

    void setActivationPolicy(PermissionActivationPolicy policy);
    void showGuide();
    void updateGuide();
    void closeGuide();
    void startWatchdog();
    void stopWatchdog();

    AppInstallLocation installLocation() const { return installLocation_; }
    bool cachedTrusted() const { return cachedTrusted_; }
    // The system asked again now, past the kept answer.
    bool trustedNow() const;
    std::optional<PermissionActivationPolicy> activationPolicy() const { return activationPolicy_; }
    PermissionRecoveryCoordinator* coordinator() const { return coordinator_.get(); }
    PermissionOnboardingWindow* window() const { return window_.get(); }
    const PermissionWatchdog& watchdog() const { return *watchdog_; }

    // Translocated, in an Applications folder, on a read-only volume, or anywhere else.
    static AppInstallLocation decideInstallLocation(const std::filesystem::path& bundlePath,
                                                    const std::filesystem::path& home,
                                                    const PermissionService& service);

private:
    Services services_;
    std::unique_ptr<PermissionService> service_;
    AppInstallLocation installLocation_ = AppInstallLocation::other;
    std::unique_ptr<PermissionRecoveryCoordinator> coordinator_;
    // Runs the 5 s trust probe on its own queue and drops stale results.
    std::unique_ptr<PermissionWatchdog> watchdog_;
    bool cachedTrusted_ = false;
    std::optional<PermissionActivationPolicy> activationPolicy_;
    // From the first showGuide() until closeGuide().
    std::shared_ptr<PermissionOnboardingWindow> window_;
    // Ended first; the handler never outlives the flow.
    platform::WorkspaceObservation activationObservation_;
};

} // namespace wrenfold
