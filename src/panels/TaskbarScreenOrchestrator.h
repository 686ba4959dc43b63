#pragma once

#include "model/HoverPollThrottle.h"
#include "panels/PanelCoordinator.h"
#include "panels/PanelServices.h"
#include "panels/PanelSwitches.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"
#include "stores/ScreenTopologySnapshot.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold {

class AppMembershipController;
class CarrierPanels;
class DragController;
class MenuTrackingObserver;
class TaskbarPerDisplaySeedController;

// Decides how many taskbars exist and on which displays: one unit (a PanelCoordinator) per identified display
// in the multi-display placements, one unit that follows the pointer or the pinned display otherwise. It
// rebuilds the list when the displays, the placement or the first multi-display seed change, keeping the
// units whose display survives, and holds what the units share: the pointer feed, the open-menu inhibitor
// and the height-resize sessions that span every display. Made once the permission is granted; stop() is
// final. Main thread only.
class TaskbarScreenOrchestrator final : public QObject, public WindowLiftAvoidanceHost {
public:
    const FullscreenIntentMonitor* fullscreenIntentMonitor() const { return fullscreenIntentMonitor_.get(); }
    struct Unit {
        std::optional<std::string> key;
        std::unique_ptr<PanelCoordinator> coordinator;
    };

    static constexpr platform::TimeInterval kMenuTrackingPollInterval = 1.0 / 30.0;
    static constexpr platform::TimeInterval kDragPollInterval = 1.0 / 30.0;

    // Calls its argument on the main thread after the desktop's displays may have changed; the returned
    // registration ends that.
    using TopologyObserver = std::function<platform::WorkspaceObservation(std::function<void()>)>;

    // `topologySnapshotProvider` reads the displays the units are keyed by; `observeTopology` (optional)
    // hears them change where the desktop tells of it apart from the screens the panels are placed on.
    TaskbarScreenOrchestrator(PanelServices& services,
                              std::function<ScreenTopologySnapshot()> topologySnapshotProvider,
                              TopologyObserver observeTopology = {});
    ~TaskbarScreenOrchestrator() override;

    void start();
    void stop();
    bool isStarted() const { return started_; }
    bool isSuspended() const { return suspended_; }
    const std::vector<Unit>& units() const { return units_; }
    // Every unit's drop zones for a drag from `source`, in unit order: what the drag controller aims at.
    std::vector<platform::Rect> dropZones(DragSource source) const;
    // Every unit's strip that window lift must keep clear, in unit order.
    std::vector<WindowLiftAvoidanceContext> windowLiftAvoidanceContexts() const override;

    // The displays were added, removed or moved.
    void handleScreenParametersChanged();
    // The desktop's displays may have changed: the screens are handled as changed when the displays differ
    // from those last captured (the desktop and the screens hear a change each in their own time, in either
    // order), and nothing happens otherwise (a dock's band changed, say).
    void handleTopologyMayHaveChanged();

    // ---- Drags of chips and icons: one controller for every unit, made with the orchestrator.
    DragController& dragController() const { return *dragController_; }
    // The capsule of the display under the pointer (else the first unit's), 20 pt inside its panel.
    std::optional<platform::Rect> stashTargetRect() const;

    // ---- Height sessions: the settings window's preview, and each height it previews.
    void setSettingsHeightSessionActive(bool active);
    bool isSettingsHeightSessionActive() const { return settingsHeightSessionActive_; }
    void settingsHeightPreviewChanged();

    // ---- Pointer feed and menus
    void updateHoverMonitors();
    bool hasHoverMonitors() const { return localMonitor_.isActive() || globalMonitor_.isActive(); }
    void menuTrackingDidBegin();
    void menuTrackingDidEnd();
    int menuTrackingDepth() const { return menuTrackingDepth_; }
    // The status menu opened or closed.
    void setTaskbarMenuOpen(bool open);

private:
    // A unit acts on predicted full-screen and Space transitions only while a monitor predicts them.
    void applyFullscreenRouting(PanelCoordinator& unit);
    // Routing off, and the unit's open prediction and Space-switch intent cancelled with "disabled".
    void withdrawFullscreenRouting(PanelCoordinator& unit);
    bool fullscreenIntentMonitorRunning() const { return fullscreenIntentMonitor_ != nullptr; }
    // Makes or drops the monitor as the setting and the switches say, and sets every unit's routing.
    void applyFullscreenIntentSetting();
    void routeContextChange(const FullscreenIntentMonitor::ContextChange& change);
    void routeSpaceSwitchIntent(SpaceSwitchDirection direction, const std::string& displayUUID);
    std::vector<platform::Rect> panelScreenCGFrames() const;
    void rebuildUnits(const std::string& reason, const std::vector<std::string>& displayUUIDs);
    Unit makeUnit(std::optional<std::string> key);
    void endInteractiveHeightResize();
    void syncBadgeTaskbarVisibility();
    void accessoryWillOpen(PanelCoordinator& opening, PanelCoordinator::AccessoryKind kind);
    void interactiveHeightResizeSessionChanged(bool active, PanelCoordinator* origin);
    void interactiveHeightResizeUpdated();
    void relayoutUnitsInHeightResize();
    ScreenTopologySnapshot evaluateTopology();
    std::unique_ptr<TaskbarPerDisplaySeedController> makeSeedController();
    void makeDragController();
    void installDragControllerCallbacks();
    // A drag in progress keeps every unit shown under edge auto-hide, as an open drawer or menu does; a strip
    // chip's drag notes the strip order it began with.
    void followDragStartAndEnd();
    // A chip stashed through the capsule or dropped into the open drawer goes back to the place its drag
    // found it at.
    void returnStashedChip();
    // Remembers the displays' identities and frames; true when they differ from those remembered before.
    bool takeDisplayFrames();

    bool hoverMonitorsWanted() const;
    void installHoverMonitors();
    void removeHoverMonitors();
    void stopHoverTracking();
    void pointerDidMove();
    void deliverPointerMoved();
    void startMenuTrackingPoll();
    void setInhibitorOnEveryUnit(bool active);
    PanelCoordinator* unitUnderPointer() const;
    void externalDragHoverChanged(bool hovering);

    PanelServices& services_;
    std::function<ScreenTopologySnapshot()> topologySnapshotProvider_;
    TopologyObserver observeTopology_;
    platform::Logger logger_;
    const PanelSwitches switches_;

    std::vector<Unit> units_;
    std::unique_ptr<FullscreenIntentMonitor> fullscreenIntentMonitor_;
    bool hasLoggedNoEventTaps_ = false;
    bool started_ = false;
    bool suspended_ = false;
    bool dragInhibitsAutoHide_ = false;
    // The strip order as the drag of a strip chip found it, until the next drag begins.
    struct DragStartOrder {
        std::string chipID;
        std::vector<std::string> order;
        // The chip is a drawer member while it hovers the open drawer.
        bool intoDrawer = false;
    };
    std::optional<DragStartOrder> dragStartOrder_;
    std::vector<std::pair<std::optional<std::string>, platform::Rect>> displayFrames_;
    std::unique_ptr<TaskbarPerDisplaySeedController> seedController_;
    std::vector<QMetaObject::Connection> subscriptions_;
    platform::WorkspaceObservation screensObservation_;
    platform::WorkspaceObservation topologyObservation_;
    std::unique_ptr<MenuTrackingObserver> menuObserver_;

    platform::WorkspaceObservation localMonitor_;
    platform::WorkspaceObservation globalMonitor_;
    HoverPollThrottle hoverPollThrottle_;
    platform::TimerHandle trailingDelivery_;
    int menuTrackingDepth_ = 0;
    platform::TimerHandle menuTrackingPollTimer_;
    // While a drag from another application hovers a unit the pointer is polled: the window system sends no
    // move while it rests, and spring loading and the edge wake must still see where it is.
    int externalDragHovers_ = 0;
    platform::TimerHandle dragPollTimer_;

    std::unique_ptr<CarrierPanels> carrierPanels_;
    std::unique_ptr<AppMembershipController> membership_;
    std::unique_ptr<DragController> dragController_;

    QPointer<PanelCoordinator> heightResizeOrigin_;
    bool settingsHeightSessionActive_ = false;
    QPointer<PanelCoordinator> settingsHeightSessionWakeUnit_;
};

} // namespace wrenfold
