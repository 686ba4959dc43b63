#pragma once

#include "panels/DiagnosticVisibilityRecorder.h"
#include "panels/PanelCoordinator.h"
#include "panels/PanelServices.h"
#include "panels/SystemResizeCursor.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "platform/DispatchQueue.h"
#include "platform/sim/RecordingPanelWindowRoles.h"
#include "platform/sim/SimPointer.h"
#include "platform/sim/SimScreens.h"
#include "runtime/RuntimeTestDesktop.h"
#include "stores/AppSettingsStore.h"
#include "stores/BadgeStore.h"
#include "stores/DisplayTopologyStore.h"
#include "stores/DrawerOrderStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/RunningApplicationStore.h"
#include "stores/VuzeBadgeReader.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold::testing {

// A strip stand-in whose natural width the test sets.
class FixedWidthStrip final : public QWidget {
public:
    explicit FixedWidthStrip(double stripWidth) : width_(stripWidth) {}
    QSize sizeHint() const override { return QSize(int(width_ + 40), 94); }
    void setStripWidth(double width) { width_ = width; }

private:
    double width_;
};

// The stores, screens and pointer a taskbar unit uses, over the simulated desktop (one 1440 × 900 display)
// on virtual time.
struct PanelsTest : RuntimeTest {
    platform::SimPointer pointer{{720, 450}};
    platform::SimScreens screens{desktop.displays(), workspace};
    std::shared_ptr<platform::DispatchQueue> badgeQueue =
        platform.queues.make("badges", platform::QueueKind::serial, platform::QualityOfService::utility);
    DisplayTopologyStore topology{{}};
    DrawerStore drawer{platform.defaults, platform.log};
    DrawerOrderStore drawerOrder{platform.defaults};
    MessagingAppStore messaging{platform.defaults, workspace};
    KeptAppStore kept{platform.defaults, platform.log};
    RunningApplicationStore running{workspace, platform.scheduler, platform.clock, platform.log,
                                    [](platform::Pid) { return std::nullopt; }};
    BadgeStore badges{std::make_shared<VuzeBadgeReader>(ax, workspace),
                      *badgeQueue,
                      platform.scheduler,
                      platform.clock,
                      platform.log,
                      BadgeSwitches{}};
    AppSettingsStore settings{platform.defaults};
    SystemResizeCursor resizeCursor{pointer};
    DiagnosticVisibilityRecorder visibilityRecorder{nullptr};
    std::vector<std::string> printed;
    // What each panel told the window manager.
    platform::RecordingPanelWindowRoles windowRoles;
    double stripWidth = 600;
    // What the unit handed the last strip it made: the calls a strip makes into its panel.
    std::optional<StripHostContext> stripContext;
    // Where the unit last told its strip it lies.
    std::unique_ptr<PanelServices> services;

    PanelServices& panelServices() {
        if (!services) {
            services = std::make_unique<PanelServices>(PanelServices{
                .clock = platform.clock,
                .scheduler = platform.scheduler,
                .log = platform.log,
                .environment = platform.environment,
                .screens = screens,
                .pointer = pointer,
                .runtime = runtime ? *runtime : make(),
                .settings = settings,
                .drawerStore = drawer,
                .drawerOrderStore = drawerOrder,
                .messagingStore = messaging,
                .keptAppStore = kept,
                .runningApplicationStore = running,
                .displayTopologyStore = topology,
                .badgeStore = badges,
                .resizeCursor = resizeCursor,
                .visibilityRecorder = visibilityRecorder,
                .stripViewFactory = [this](const StripHostContext& context) -> HostedStrip {
                    stripContext = context;
                    return {new FixedWidthStrip(stripWidth), {}};
                },
                .drawerViewFactory = {},
                .printLine = [this](const std::string& line) { printed.push_back(line); },
                .windowRoles = &windowRoles,
            });
        }
        return *services;
    }

    // A unit built as the orchestrator builds one, with its pending first work run.
    std::unique_ptr<PanelCoordinator>
    makeUnit(TaskbarUnitPlacement placement = TaskbarUnitPlacement::followSettings()) {
        auto unit = std::make_unique<PanelCoordinator>(panelServices(), std::move(placement));
        unit->construct();
        platform.settle();
        return unit;
    }

    // What the application delegate captures: every display, identified by its UUID.
    ScreenTopologySnapshot capture() {
        ScreenTopologySnapshot snapshot;
        for (const auto& d : desktop.displays().displays()) {
            ++snapshot.physicalDisplayCount;
            if (!d.uuid.empty())
                snapshot.identifiedDisplayUUIDs.push_back(d.uuid);
        }
        return snapshot;
    }

    std::unique_ptr<TaskbarScreenOrchestrator> makeOrchestrator() {
        return std::make_unique<TaskbarScreenOrchestrator>(panelServices(), [this] { return capture(); });
    }

    // Moves the pointer (an event other applications' windows get) and lets the feed's pacing pass.
    void movePointer(platform::Point to) {
        pointer.moveTo(to);
        run(0.05);
    }
};

} // namespace wrenfold::testing
