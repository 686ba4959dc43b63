#include "app/PermissionFlow.h"

#include "accessibility/PermissionService.h"
#include "app/AccessibilityPermissionModel.h"
#include "app/PermissionEvent.h"
#include "app/PermissionOnboardingWindow.h"
#include "app/PermissionRecoveryCoordinator.h"
#include "app/PermissionWatchdog.h"
#include "platform/AppActivation.h"
#include "platform/Workspace.h"

#include <QScreen>

namespace wrenfold {

namespace {
// The platform reports no system version; the guide names the settings pane of current systems.
constexpr int kGuideSystemMajorVersion = 26;
} // namespace

PermissionFlow::PermissionFlow(Services services)
    : services_(std::move(services)),
      service_(std::make_unique<PermissionService>(PermissionService::live(services_.accessibility))),
      watchdog_(std::make_unique<PermissionWatchdog>(services_.scheduler, services_.queues, *service_,
                                                     [this](bool trusted) {
                                                         cachedTrusted_ = trusted;
                                                         if (coordinator_)
                                                             coordinator_->observeTrustProbe(trusted);
                                                     })),
      activationObservation_(services_.activation.observeDidBecomeActive([this] {
          if (services_.activated)
              services_.activated();
          recheck();
      })) {}

PermissionFlow::~PermissionFlow() = default;

void PermissionFlow::decideAtLaunch(const std::filesystem::path& bundlePath,
                                    const std::filesystem::path& home) {
    installLocation_ = decideInstallLocation(bundlePath, home, *service_);
    cachedTrusted_ = service_->trustCheck();
}

bool PermissionFlow::trustedNow() const {
    return service_->trustCheck();
}

void PermissionFlow::startCoordinator(std::weak_ptr<PermissionEffectHandler> handler) {
    coordinator_ = std::make_unique<PermissionRecoveryCoordinator>(
        std::move(handler), *service_, installLocation_, services_.clock, services_.scheduler);
    coordinator_->send(PermissionEvent::launched(installLocation_, cachedTrusted_));
}

void PermissionFlow::send(const PermissionEvent& event) {
    if (coordinator_)
        coordinator_->send(event);
}

void PermissionFlow::recheck() {
    if (!coordinator_)
        return;
    if (const auto model = coordinator_->model())
        model->recheck();
}

void PermissionFlow::setActivationPolicy(PermissionActivationPolicy policy) {
    activationPolicy_ = policy;
    services_.workspace.setOwnActivationPolicy(policy == PermissionActivationPolicy::regular
                                                   ? platform::ActivationPolicy::regular
                                                   : platform::ActivationPolicy::accessory);
}

void PermissionFlow::startWatchdog() {
    watchdog_->start();
}

void PermissionFlow::stopWatchdog() {
    watchdog_->stop();
}

void PermissionFlow::showGuide() {
    if (!coordinator_)
        return;
    if (window_) {
        updateGuide();
    } else {
        // A press of the window's own button may be what closes it, so it is deleted once control is back in
        // the main loop.
        window_ = std::shared_ptr<PermissionOnboardingWindow>(
            new PermissionOnboardingWindow(*coordinator_, kGuideSystemMajorVersion),
            [](PermissionOnboardingWindow* window) { window->deleteLater(); });
        updateGuide();
        if (const QScreen* screen = window_->screen()) {
            QRect frame = window_->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            window_->move(frame.topLeft());
        }
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void PermissionFlow::updateGuide() {
    if (window_ && coordinator_)
        window_->fitToContent();
}

void PermissionFlow::closeGuide() {
    if (!window_)
        return;
    window_->hide();
    window_->close();
    window_.reset();
}

AppInstallLocation PermissionFlow::decideInstallLocation(const std::filesystem::path& bundlePath,
                                                         const std::filesystem::path& home,
                                                         const PermissionService& service) {
    const auto standardized = bundlePath.lexically_normal();
    for (const auto& component : standardized) {
        if (component == "AppTranslocation")
            return AppInstallLocation::appTranslocation;
    }
    if (isInApplicationsFolder(standardized.generic_string(), home.generic_string()))
        return AppInstallLocation::applications;
    const auto readOnly =
        service.readOnlyVolumeCheck ? service.readOnlyVolumeCheck(standardized) : std::nullopt;
    return readOnly.value_or(false) ? AppInstallLocation::readOnlyVolume : AppInstallLocation::other;
}

} // namespace wrenfold
