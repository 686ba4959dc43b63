#include "panels/PanelFullscreenAssembly.h"

#include "accessibility/AXWindowReader.h"
#include "fullscreen/OverlaySpaceHost.h"
#include "model/EnvironmentSwitch.h"
#include "panels/PanelServices.h"
#include "platform/DispatchQueue.h"
#include "platform/Processes.h"

namespace wrenfold {

PanelFullscreenAssembly::PanelFullscreenAssembly(Services services) : services_(services) {}

PanelFullscreenAssembly::~PanelFullscreenAssembly() = default;

const PanelFullscreenServices* PanelFullscreenAssembly::unitServices() {
    if (!unitServices_) {
        reader_ = std::make_unique<AXWindowReader>(services_.accessibility, services_.clock);
        probeQueue_ =
            services_.queues.make("com.ostrel.wrenfold.v2.fullscreen-probe", platform::QueueKind::concurrent);
        if (isEnabled(EnvironmentSwitch::overlaySpace, services_.environment) &&
            OverlaySpaceHost::isAvailable(services_.displays))
            overlaySpaceHost_ = std::make_unique<OverlaySpaceHost>(services_.displays);
        unitServices_ = std::make_unique<PanelFullscreenServices>(PanelFullscreenServices{
            .workspace = services_.workspace,
            .windowServer = services_.windowServer,
            .displays = services_.displays,
            .reader = *reader_,
            .probeQueue = *probeQueue_,
            .ownPID = services_.processes.currentPid(),
            .overlaySpaceHost = overlaySpaceHost_.get(),
            .monitor = std::nullopt,
        });
        if (services_.eventTaps && services_.screens && services_.pointer) {
            registrationQueue_ = services_.queues.make(
                "com.ostrel.wrenfold.v2.fullscreen-intent-ax-registration", platform::QueueKind::serial);
            unitServices_->monitor.emplace(FullscreenIntentMonitor::Services{
                .taps = *services_.eventTaps,
                .workspace = services_.workspace,
                .reader = *reader_,
                .displays = services_.displays,
                .screens = *services_.screens,
                .pointer = *services_.pointer,
                .clock = services_.clock,
                .scheduler = services_.scheduler,
                .readQueue = *probeQueue_,
                .registrationQueue = *registrationQueue_,
                .defaults = services_.defaults,
                .log = services_.log,
                .traces = isEnabled(EnvironmentSwitch::spaceIntentTrace, services_.environment),
            });
        }
    }
    return unitServices_.get();
}

void PanelFullscreenAssembly::teardownOverlaySpace() {
    if (overlaySpaceHost_)
        overlaySpaceHost_->teardown();
}

} // namespace wrenfold
