#pragma once

#include "panels/DrawerHosting.h"
#include "panels/FullscreenRouting.h"
#include "panels/PanelHeightResizePresentation.h"
#include "panels/PanelLayout.h"
#include "panels/PanelServices.h"
#include "panels/PanelSpaceMembership.h"
#include "panels/PanelSwitches.h"
#include "panels/PanelTooltip.h"
#include "panels/PanelVisibility.h"
#include "panels/TaskbarUnitPanels.h"
#include "platform/SystemLog.h"
#include "windowlift/WindowLiftAvoidanceContext.h"

#include <QMetaObject>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

class DragController;

// One taskbar on one display unit: the strip panel (the dock panel), the glass background panel under it
// and the capsule panel with the drawer button. It builds those panels and the parts that place and show
// them, and connects the parts and the stores' signals to them. The orchestrator makes one per unit, runs
// construct() and tears it down when the unit goes away; after teardown() nothing of it runs again. Main
// thread only.
class PanelCoordinator final : public QObject {
public:
    enum class AccessoryKind { drawer, popup, tooltip };
    using FrameApplyOutcome = PanelLayout::FrameApplyOutcome;

    // What the orchestrator hears from the unit and gives it; set before construct().
    struct Owner {
        std::function<void()> onHoverMonitorsNeedReconcile;
        std::function<void()> onPanelScreenChanged;
        std::function<void(bool visible)> onLogicalVisibilityChanged;
        std::function<void(PanelCoordinator& opening, AccessoryKind kind)> onAccessoryWillOpen;
        std::function<void(bool active)> onInteractiveHeightResizeSession;
        std::function<void()> onInteractiveHeightResizeUpdate;
        // A drag from another application started or stopped hovering this unit's capsule or drawer.
        std::function<void(bool hovering)> onExternalDragHoverChanged;
        // The process's one drag controller, shared by every unit.
        DragController* dragController = nullptr;
    };

    PanelCoordinator(PanelServices& services, TaskbarUnitPlacement placement);
    ~PanelCoordinator() override;

    Owner owner;

    // ---- Construction and teardown
    // Builds the panels, lays them out, orders them in and starts the subscriptions. Nothing without a
    // screen.
    void construct();
    // Idempotent; cancels every timer, monitor and subscription of the unit.
    void teardown();
    bool isSuspendedForPermissionLoss() const { return unit_.suspended; }

    // ---- Panels and screens
    TaskbarPanel* dockPanel() const { return unit_.dock.get(); }
    TaskbarPanel* glassBackgroundPanel() const { return unit_.glass.get(); }
    TaskbarPanel* capsulePanel() const { return unit_.capsule.get(); }
    VuzeTaskbarLiquidGlassBackgroundView* glassBackgroundView() const { return unit_.glassView; }
    std::vector<TaskbarPanel*> taskbarPanels() const { return unit_.taskbarPanels(); }
    std::optional<platform::Screen> screen(const TaskbarPanel& panel) const { return unit_.screen(panel); }
    std::optional<platform::Screen> pinnedTargetScreen() const { return unit_.pinnedTargetScreen(); }
    double primaryScreenMaxY() const { return unit_.primaryScreenMaxY(); }
    const TaskbarUnitPlacement& unitPlacement() const { return unit_.placement; }
    // Where this unit's strip lies, for window lift to keep clear; none while edge auto-hide is on, the unit
    // is hidden or has no strip panel.
    std::optional<WindowLiftAvoidanceContext> windowLiftAvoidanceContext() const;
    const std::string& stripSurfaceID() const { return stripSurfaceID_; }
    // Where a drag from `source` may drop on this unit (screen coordinates): the bar for a drawer icon; the
    // capsule and, while it shows, the drawer's plate up to the usable top for a strip or messaging chip.
    std::vector<platform::Rect> dropZones(DragSource source) const;
    // The pop-up the hosted strip opened above one of its chips.
    void dismissPopup(bool immediately = false);

    // ---- Layout and height (PanelLayout)
    void relayout(bool animated, bool deferDisplay) { layout_.relayout(animated, deferDisplay); }
    void layoutPanels(const platform::Screen& screen, bool animated, bool deferDisplay, double desiredWidth) {
        layout_.layoutPanels(screen, animated, deferDisplay, desiredWidth);
    }
    double lastDesiredWidth() const { return layout_.lastDesiredWidth(); }
    std::uint64_t panelHeightChangeGeneration() const { return layout_.panelHeightChangeGeneration(); }
    void bumpPanelHeightChangeGeneration() { layout_.bumpPanelHeightChangeGeneration(); }
    FrameApplyOutcome lastFrameApplyOutcome() const { return layout_.lastFrameApplyOutcome(); }
    bool isFollowingLabels() const { return layout_.isFollowingLabels(); }
    void setInteractiveHeightResizeActive(bool active) { layout_.setInteractiveHeightResizeActive(active); }
    bool interactiveHeightResizeActive() const { return layout_.interactiveHeightResizeActive(); }
    void beginInteractiveHeightResize(platform::Point pointer) {
        layout_.beginInteractiveHeightResize(pointer);
    }
    void updateInteractiveHeightResize(platform::Point pointer) {
        layout_.updateInteractiveHeightResize(pointer);
    }
    void endInteractiveHeightResize() { layout_.endInteractiveHeightResize(); }
    bool hasInteractiveResize() const { return layout_.hasInteractiveResize(); }
    void gripHoverChanged(std::optional<platform::Point> pointer) { layout_.gripHoverChanged(pointer); }
    const PanelHeightResizePresentation& heightResizePresentation() const {
        return heightResizePresentation_;
    }
    // The capsule where the layout last put it, else its panel's frame; empty without a capsule.
    platform::Rect capsuleTargetFrame() const { return layout_.capsuleTargetFrame(); }

    // ---- Visibility and edge auto-hide (PanelVisibility)
    void setAutoHideInhibitor(EdgeAutoHideInhibitor inhibitor, bool active) {
        visibility_.setAutoHideInhibitor(inhibitor, active);
    }
    void refreshVisibility() { visibility_.refresh(); }
    void handlePointerMoved() { visibility_.handlePointerMoved(); }
    void cancelHoverSwitch() { visibility_.cancelHoverSwitch(); }
    void cancelEdgeWake() { visibility_.cancelEdgeWake(); }
    const PanelVisibilityState& visibilityState() const { return visibility_.state(); }
    bool panelsAreVisible() const { return visibility_.panelsAreVisible(); }

    // ---- The drawer above the capsule (DrawerHosting)
    void openDrawer() { drawer_.open(); }
    void closeDrawer() { drawer_.close(); }
    void toggleDrawer() { drawer_.toggle(); }
    bool drawerWantsOpen() const { return drawer_.wantsOpen(); }
    TaskbarPanel* drawerPanel() const { return drawer_.panel(); }
    const DrawerPlateView* drawerView() const { return drawer_.plateView(); }
    void handleExternalDragSpring(ExternalDragSpringLoad::Event event) {
        drawer_.handleExternalDragSpring(event);
    }
    const ExternalDragSpringLoad::State& externalDragSpring() const { return drawer_.externalDragSpring(); }
    void closeDrawerAfterDragLanded() { drawer_.closeAfterDragLanded(); }

    // ---- The window-title tooltip above the hovered chip (PanelTooltip)
    void handleWindowTitleTooltipEvent(const WindowTitleTooltipEvent& event) { tooltip_.handleEvent(event); }
    void dismissWindowTitleTooltip(bool suppressingChip) { tooltip_.dismiss(suppressingChip); }
    TaskbarPanel* windowTitleTooltipPanel() const { return tooltip_.panel(); }
    const WindowTitleTooltipView* windowTitleTooltipView() const { return tooltip_.view(); }
    const std::optional<WindowTitleTooltipRequest>& windowTitleTooltipRequest() const {
        return tooltip_.request();
    }

    // ---- Full-screen windows and Spaces (FullscreenRouting, PanelSpaceMembership)
    using FullscreenIntentTransaction = FullscreenRouting::IntentTransaction;
    void startFullscreenObservation() { fullscreen_.startObservation(); }
    void setFullscreenIntentRoutingEnabled(bool enabled) { fullscreen_.setIntentRoutingEnabled(enabled); }
    void beginFullscreenIntent(const FullscreenIntentRequest& request) { fullscreen_.beginIntent(request); }
    void cancelFullscreenIntent(std::uint64_t generation, std::string_view reason) {
        fullscreen_.cancelIntent(generation, reason);
    }
    void beginSpaceSwitchIntent(SpaceSwitchDirection direction) {
        fullscreen_.beginSpaceSwitchIntent(direction);
    }
    void cancelSpaceSwitchIntent(std::uint64_t generation, std::string_view reason) {
        fullscreen_.cancelSpaceSwitchIntent(generation, reason);
    }
    const std::optional<FullscreenIntentTransaction>& fullscreenIntentTransaction() const {
        return fullscreen_.intentTransaction();
    }
    std::optional<std::uint64_t> fullscreenSpaceIntentGeneration() const {
        return fullscreen_.spaceIntentGeneration();
    }
    std::optional<platform::Pid> lastActiveApplicationPID() const {
        return fullscreen_.lastActiveApplicationPID();
    }
    void setLastActiveApplicationPID(std::optional<platform::Pid> pid) {
        fullscreen_.setLastActiveApplicationPID(pid);
    }
    std::optional<platform::Rect> panelScreenCGFrame() const { return fullscreen_.panelScreenCGFrame(); }
    const std::string& diagnosticFullscreenSource() const { return fullscreen_.diagnosticSource(); }
    std::optional<bool> diagnosticFullscreenVerdict() const { return fullscreen_.diagnosticVerdict(); }
    std::optional<platform::WindowNumber> overlayWindowWatchID() const {
        return fullscreen_.overlayWindowWatchID();
    }
    bool spaceMembershipRepairInFlight() const { return spaceMembership_.repairInFlight(); }

private:
    void buildVuzePanel();
    void buildCapsulePanel();
    void makeGlassBackgroundPanel(const platform::Rect& dockFrame);
    std::unique_ptr<TaskbarPanel> makePanel(const QString& name, bool plain) const;
    // The store and settings signals each part follows.
    void subscribe();
    template <typename Sender, typename Signal>
    void onChange(Sender* sender, Signal signal, std::function<void()> effect);
    void placementChanged();
    void willOpenAccessory(AccessoryKind kind);
    bool isPointerOverTaskbarSurfaces(platform::Point pointer) const;

    PanelServices& services_;
    std::string stripSurfaceID_;
    platform::Logger logger_;
    std::optional<int> panelLevelOverride_;
    const PanelSwitches switches_;
    TaskbarUnitPanels unit_;
    PanelHeightResizePresentation heightResizePresentation_;
    std::function<void(bool immediately)> dismissHostedPopup_;
    std::vector<QMetaObject::Connection> subscriptions_;

    // Built in this order, each from the ones before it; the few calls back up go through hooks.
    PanelSpaceMembership spaceMembership_;
    PanelTooltip tooltip_;
    DrawerHosting drawer_;
    PanelVisibility visibility_;
    PanelLayout layout_;
    FullscreenRouting fullscreen_;
};

} // namespace wrenfold
