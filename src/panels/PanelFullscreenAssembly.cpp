#include "app/AppDelegate.h"

#include "accessibility/AXWindowReader.h"
#include "fullscreen/OverlaySpaceHost.h"
#include "model/EnvironmentSwitch.h"
#include "panels/PanelServices.h"
#include "platform/DispatchQueue.h"

namespace wrenfold {

const PanelFullscreenServices* AppDelegate::makeFullscreenServices() {
    if (!fullscreenServices_) {
        fullscreenReader_ = std::make_unique<AXWindowReader>(services_.accessibility, services_.clock);
        fullscreenQueue_ =
            services_.queues.make("com.ostrel.wrenfold.v2.fullscreen-probe", platform::QueueKind::concurrent);
        if (isEnabled(EnvironmentSwitch::overlaySpace, services_.environment) &&
            OverlaySpaceHost::isAvailable(services_.displays))
            overlaySpaceHost_ = std::make_unique<OverlaySpaceHost>(services_.displays);
        fullscreenServices_ = std::make_unique<PanelFullscreenServices>(PanelFullscreenServices{
            .workspace = services_.workspace,
            .windowServer = services_.windowServer,
            .displays = services_.displays,
            .reader = *fullscreenReader_,
            .probeQueue = *fullscreenQueue_,
            .ownPID = services_.processes.currentPid(),
            .overlaySpaceHost = overlaySpaceHost_.get(),
            .monitor = std::nullopt,
        });
        if (services_.eventTaps && services_.screens && services_.pointer) {
            fullscreenRegistrationQueue_ = services_.queues.make(
                "com.ostrel.wrenfold.v2.fullscreen-intent-ax-registration", platform::QueueKind::serial);
            fullscreenServices_->monitor.emplace(FullscreenIntentMonitor::Services{
                .taps = *services_.eventTaps,
                .workspace = services_.workspace,
                .reader = *fullscreenReader_,
                .displays = services_.displays,
                .screens = *services_.screens,
                .pointer = *services_.pointer,
                .clock = services_.clock,
                .scheduler = services_.scheduler,
                .readQueue = *fullscreenQueue_,
                .registrationQueue = *fullscreenRegistrationQueue_,
                .defaults = services_.defaults,
                .log = services_.log,
                .traces = isEnabled(EnvironmentSwitch::spaceIntentTrace, services_.environment),
            });
        }
    }
    return fullscreenServices_.get();
}

void AppDelegate::teardownOverlaySpace() {
    if (overlaySpaceHost_)
        overlaySpaceHost_->teardown();
}

} // namespace wrenfold
