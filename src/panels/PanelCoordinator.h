#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "fullscreen/FullscreenIntentRecords.h"
#include "fullscreen/FullscreenVerdictProbes.h"
#include "panels/ExternalDragSpringLoad.h"
#include "panels/PanelHeightResizePresentation.h"
#include "panels/PanelServices.h"
#include "panels/PanelSwitches.h"
#include "panels/PanelVisibilityState.h"
#include "panels/TaskbarLayoutMetrics.h"
#include "panels/TaskbarScreenMenuPresentation.h"
#include "panels/WindowTitleTooltip.h"
#include "platform/Pointer.h"
#include "platform/Scheduler.h"
#include "platform/Screens.h"
#include "platform/SystemLog.h"
#include "platform/ui/Transition.h"
#include "stores/AppMembershipTypes.h"
#include "windowlift/WindowLiftAvoidanceContext.h"

#include <QMetaObject>
#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

class DragController;
class DrawerCapsuleView;
class DrawerPlateView;
class TaskbarPanel;
class VuzeTaskbarLiquidGlassBackgroundView;
class WindowTitleTooltipView;

// One taskbar on one display unit: the strip panel (the dock panel), the glass background panel under it
// and the capsule panel with the drawer button, with the timers and subscriptions that keep them placed and
// visible. The orchestrator makes one per unit, runs construct() and tears it down when the unit goes away;
// after teardown() nothing of it runs again. Main thread only.
class PanelCoordinator final : public QObject {
public:
    enum class AccessoryKind { drawer, popup, tooltip };
    enum class FrameApplyOutcome { skipped, applied, animated };

    static constexpr platform::TimeInterval kFrameAnimationDuration = 0.22;
    static constexpr platform::TimeInterval kEdgeIdleHideDelay = 0.2;
    static constexpr platform::TimeInterval kHoverSwitchDelay = 0.35;
    static constexpr double kHotZoneHeight = 4;
    static constexpr double kMinimumHeight = 32;
    static constexpr double kMaximumHeight = 120;
    static constexpr platform::TimeInterval kDrawerFadeDuration = 0.13;
    static constexpr platform::TimeInterval kDrawerActionCloseDelay = 0.05;
    static constexpr platform::TimeInterval kSpringOpenDelay = 0.4;
    static constexpr platform::TimeInterval kSpringCloseDelay = 0.35;
    static constexpr int kSpringLoadedDrawerLevel = 25;
    static constexpr platform::TimeInterval kTooltipLinger = 0.09;
    static constexpr platform::TimeInterval kTooltipWatchdogInterval = 0.1;

    PanelCoordinator(PanelServices& services, TaskbarUnitPlacement placement);
    ~PanelCoordinator() override;

    // ---- Upward callbacks, set by the orchestrator.
    std::function<void()> onHoverMonitorsNeedReconcile;
    std::function<void()> onPanelScreenChanged;
    std::function<void(bool visible)> onLogicalVisibilityChanged;
    std::function<void(PanelCoordinator& opening, AccessoryKind kind)> onAccessoryWillOpen;
    std::function<void(bool active)> onInteractiveHeightResizeSession;
    std::function<void()> onInteractiveHeightResizeUpdate;
    // A drag from another application started or stopped hovering this unit's capsule or drawer.
    std::function<void(bool hovering)> onExternalDragHoverChanged;

    // The process's one drag controller, shared by every unit; set by the orchestrator before construct().
    DragController* dragController = nullptr;

    // ---- Construction and teardown
    // Builds the panels, lays them out, orders them in and starts the subscriptions. Nothing without a
    // screen.
    void construct();
    // Idempotent; cancels every timer, monitor and subscription of the unit.
    void teardown();
    bool isSuspendedForPermissionLoss() const { return suspended_; }

    // ---- Panels and screens
    TaskbarPanel* dockPanel() const { return dockPanel_.get(); }
    TaskbarPanel* glassBackgroundPanel() const { return glassPanel_.get(); }
    TaskbarPanel* capsulePanel() const { return capsulePanel_.get(); }
    VuzeTaskbarLiquidGlassBackgroundView* glassBackgroundView() const { return glassView_; }
    // Glass background, dock and capsule panels, leaving out those not built.
    std::vector<TaskbarPanel*> taskbarPanels() const;
    // The screen holding the panel: the one under the middle of the strip's band, else one it overlaps,
    // else the main screen, else the first; none without screens.
    std::optional<platform::Screen> screen(const TaskbarPanel& panel) const;
    // The screen a fixed or pinned unit belongs on; none for a unit that follows the pointer.
    std::optional<platform::Screen> pinnedTargetScreen() const;
    double primaryScreenMaxY() const;
    const TaskbarUnitPlacement& unitPlacement() const { return placement_; }
    // Where this unit's strip lies, for window lift to keep clear; none while edge auto-hide is on, the unit
    // is hidden or has no strip panel.
    std::optional<WindowLiftAvoidanceContext> windowLiftAvoidanceContext() const;
    const std::string& stripSurfaceID() const { return stripSurfaceID_; }

    // ---- Layout
    void relayout(bool animated, bool deferDisplay);
    void layoutPanels(const platform::Screen& screen, bool animated, bool deferDisplay, double desiredWidth);
    double lastDesiredWidth() const { return lastDesiredWidth_; }
    std::uint64_t panelHeightChangeGeneration() const { return panelHeightChangeGeneration_; }
    void bumpPanelHeightChangeGeneration() { ++panelHeightChangeGeneration_; }
    FrameApplyOutcome lastFrameApplyOutcome() const { return lastOutcome_; }

    // ---- Label follow: while chip labels animate their widths, the panels follow them frame by frame.
    void labelWidthsChanged(const std::map<std::string, double>& widths);
    void labelBoxWidthTick(const std::string& chipID, double width);
    bool isFollowingLabels() const { return labelFollowTimer_.isActive(); }

    // ---- Height resize
    void setInteractiveHeightResizeActive(bool active);
    bool interactiveHeightResizeActive() const { return heightResizeActive_; }
    // The grip's drag, with the pointer in screen coordinates.
    void beginInteractiveHeightResize(platform::Point pointer);
    void updateInteractiveHeightResize(platform::Point pointer);
    void endInteractiveHeightResize();
    bool hasInteractiveResize() const { return interactiveResize_.has_value(); }
    // The pointer rests on the strip's resize grip (none: it left); it shows the resize cursor there.
    void gripHoverChanged(std::optional<platform::Point> pointer);
    const PanelHeightResizePresentation& heightResizePresentation() const {
        return heightResizePresentation_;
    }

    // ---- Visibility
    void setAutoHideInhibitor(EdgeAutoHideInhibitor inhibitor, bool active);
    void refreshVisibility();
    void handlePointerMoved();
    void cancelHoverSwitch();
    void cancelEdgeWake();
    const PanelVisibilityState& visibilityState() const { return visibility_; }
    bool panelsAreVisible() const { return panelsAreVisible_; }

    // ---- The drawer above the capsule
    void openDrawer();
    // Fades the drawer out; nothing unless it is open or opening.
    void closeDrawer();
    void toggleDrawer();
    bool drawerWantsOpen() const { return drawerWantsOpen_; }
    // Where a drag from `source` may drop on this unit (screen coordinates): the bar for a drawer icon; the
    // capsule and, while it shows, the drawer's plate up to the usable top for a strip or messaging chip.
    std::vector<platform::Rect> dropZones(DragSource source) const;
    TaskbarPanel* drawerPanel() const { return drawerPanel_.get(); }
    const DrawerPlateView* drawerView() const { return drawerView_; }
    // Spring loading by a drag from another application.
    void handleExternalDragSpring(ExternalDragSpringLoad::Event event);
    const ExternalDragSpringLoad::State& externalDragSpring() const { return externalDragSpring_; }
    // The capsule where the layout last put it, else its panel's frame; empty without a capsule.
    platform::Rect capsuleTargetFrame() const;
    // A drawer application landed in the strip: the open drawer closes a moment later.
    void closeDrawerAfterDragLanded();

    // ---- The window-title tooltip above the hovered chip
    void handleWindowTitleTooltipEvent(const WindowTitleTooltipEvent& event);
    // Hides the tooltip; suppressing keeps the shown chip's tooltip away until the pointer has left the chip.
    void dismissWindowTitleTooltip(bool suppressingChip);
    // A folder's pop-up shows: its chip's tooltip goes and stays away; once the pop-up has closed it shows
    // again if the pointer is still on the chip.
    void dismissWindowTitleTooltip(const std::string& folderPath);
    void restoreSuppressedWindowTitleTooltip(const std::string& folderPath);
    TaskbarPanel* windowTitleTooltipPanel() const { return tooltipPanel_.get(); }
    const WindowTitleTooltipView* windowTitleTooltipView() const { return tooltipView_; }
    const std::optional<WindowTitleTooltipRequest>& windowTitleTooltipRequest() const {
        return tooltipRequest_;
    }
    // Over the strip, the capsule or the open drawer's plate.
    bool isPointerOverTaskbarSurfaces(platform::Point pointer) const;

    // ---- The pop-up the hosted strip opened above one of its chips.
    void dismissPopup(bool immediately = false);

    // ---- Full-screen windows and Spaces (PanelCoordinator+Fullscreen.cpp)
    struct FullscreenIntentTransaction {
        std::uint64_t generation = 0;
        platform::Pid pid = 0;
        platform::WindowNumber focusedWindowID = 0;
        platform::Rect screenCGFrame;
        bool operator==(const FullscreenIntentTransaction&) const = default;
    };
    struct FullscreenSpaceHold {
        std::uint64_t generation = 0;
        std::optional<platform::Pid> pid;
        std::optional<platform::Rect> screenCGFrame;
    };
    static constexpr platform::TimeInterval kFullscreenIntentTimeout = 1.2;
    static constexpr platform::TimeInterval kSpaceIntentTimeout = 2.0;
    static constexpr platform::TimeInterval kSpaceIntentFade = 0.15;
    // Panels shown again after a full-screen hide fade in over this long.
    static constexpr platform::TimeInterval kFullscreenShowFade = 0.32;
    static constexpr platform::TimeInterval kSpaceIntentVerdictDelay = 0.12;
    static constexpr platform::TimeInterval kSpaceChangeHold = 0.12;
    static constexpr platform::TimeInterval kActivationHold = 0.5;
    static constexpr platform::TimeInterval kFullscreenRecheckInterval = 5.0;
    static constexpr platform::TimeInterval kOverlayWindowWatchInterval = 0.25;
    static constexpr platform::TimeInterval kSpaceMembershipRecheckDelay = 0.12;
    static constexpr int kPanelCollectionBehavior = 337;

    // Follows Space changes and activations and re-checks every 5 s while hidden for a full-screen window.
    void startFullscreenObservation();
    void setFullscreenIntentRoutingEnabled(bool enabled) { fullscreenIntentRoutingEnabled_ = enabled; }
    bool fullscreenIntentRoutingEnabled() const { return fullscreenIntentRoutingEnabled_; }
    // A predicted full-screen transition; acted on only by the unit of the request's display.
    void beginFullscreenIntent(const FullscreenIntentRequest& request);
    void cancelFullscreenIntent(std::uint64_t generation, std::string_view reason);
    void cancelFullscreenIntentIfContextChanged(std::optional<platform::Pid> activatedPID);
    void beginSpaceSwitchIntent(SpaceSwitchDirection direction);
    void cancelSpaceSwitchIntent(std::uint64_t generation, std::string_view reason);
    const std::optional<FullscreenIntentTransaction>& fullscreenIntentTransaction() const {
        return fullscreenIntentTransaction_;
    }
    std::optional<std::uint64_t> fullscreenSpaceIntentGeneration() const {
        return fullscreenSpaceIntentGeneration_;
    }
    const std::optional<FullscreenSpaceHold>& fullscreenSpaceHold() const { return fullscreenSpaceHold_; }
    std::optional<platform::Pid> lastActiveApplicationPID() const { return lastActiveApplicationPID_; }
    void setLastActiveApplicationPID(std::optional<platform::Pid> pid) { lastActiveApplicationPID_ = pid; }
    // The frame of the screen holding the strip, in window-server coordinates; none without a strip.
    std::optional<platform::Rect> panelScreenCGFrame() const;
    const std::string& diagnosticFullscreenSource() const { return diagnosticFullscreenSource_; }
    std::optional<bool> diagnosticFullscreenVerdict() const { return diagnosticFullscreenVerdict_; }
    std::optional<platform::WindowNumber> overlayWindowWatchID() const { return overlayWindowWatchID_; }
    void stopOverlayWindowWatch();
    // Puts the taskbar panels back on every ordinary Space of their display when they fell out of one.
    void repairSpaceMembership(int attempt);
    bool spaceMembershipRepairInFlight() const { return spaceMembershipRepairInFlight_; }
    void pinTaskbarPanelsToOverlaySpace();
    void pinToOverlaySpace(TaskbarPanel& panel);

private:
    struct FullscreenProbeRequest {
        std::optional<platform::Pid> pid;
        platform::Rect screenCGFrame;
        std::uint64_t probeGeneration = 0;
        std::string source;
        bool holdFinal = false;
        bool spaceIntentFinal = false;
        std::optional<std::uint64_t> transactionGeneration;
        std::optional<std::uint64_t> holdGeneration;
    };
    struct FullscreenVerdict {
        bool fullscreen = false;
        std::string source;
        std::optional<std::uint64_t> transactionGeneration;
        std::optional<platform::Pid> pid;
        std::optional<platform::Rect> screenCGFrame;
        std::optional<std::uint64_t> holdGeneration;
        bool holdFinal = false;
        bool spaceIntentFinal = false;
    };
    void hidePanelsForFullscreenTransition();
    void clearFullscreenIntentTransaction();
    void clearSpaceSwitchIntent();
    bool fullscreenIntentContextHolds(const FullscreenIntentTransaction& transaction) const;
    bool frontmostWindowFillsPanelScreen() const;
    void handleActiveSpaceChange();
    void handleApplicationActivation(std::optional<platform::Pid> pid);
    void reconcileFullscreenState();
    void startFullscreenProbe(std::string source, bool holdFinal, bool spaceIntentFinal,
                              std::optional<std::uint64_t> holdGeneration,
                              std::optional<platform::Pid> pid = {});
    void completeFullscreenProbe(const FullscreenProbeRequest& request,
                                 const FullscreenProbeOutcome& outcome);
    void applyFullscreenVerdict(const FullscreenVerdict& verdict);
    // The Space-intent rules of a verdict; true when they settled it.
    bool applySpaceIntentRules(const FullscreenVerdict& verdict);
    void confirmSpaceSwitchIntent(std::uint64_t generation, const std::string& source);
    void logFullscreenState(bool active, const std::string& source) const;
    std::optional<std::uint64_t> beginFullscreenSpaceHold(std::optional<platform::Pid> pid,
                                                          platform::TimeInterval delay);
    void armFullscreenSpaceHoldTimer(std::uint64_t generation, platform::TimeInterval delay);
    void handleFullscreenSpaceHoldTimer(std::uint64_t generation);
    void endFullscreenSpaceHold(std::uint64_t generation);
    void handleSpaceIntentVerdictTimer(std::uint64_t generation);
    void startOverlayWindowWatch(platform::WindowNumber window);
    void checkOverlayWindow();
    std::optional<std::string> dockScreenDisplayUUID() const;
    void closeDrawerImmediately();
    void teardownFullscreen();
    // An open prediction is for the display the strip is on; the strip moving to another ends it.
    void cancelFullscreenIntentIfPanelMoves(const platform::Screen& target);

    struct HeightDrag {
        double startHeight;
        double startPointerY;
    };

    TaskbarLayoutMetrics metrics() const;
    ColorScheme colorScheme() const;
    double height() const;
    double edgeDelay() const;
    std::vector<platform::Screen> screens() const;
    std::optional<platform::Screen> screenUnderPointer() const;
    bool inHotZone(const platform::Screen& screen, platform::Point pointer) const;
    bool isFollowMouseUnit() const;

    void buildVuzePanel();
    void buildCapsulePanel();
    void makeGlassBackgroundPanel(const platform::Rect& dockFrame);
    std::unique_ptr<TaskbarPanel> makePanel(const QString& name, bool plain) const;
    void subscribe();
    template <typename Sender, typename Signal>
    void onChange(Sender* sender, Signal signal, std::function<void()> effect);
    void relayoutSoon();
    void followStripSize();
    void relayoutNextTurn(bool animated);
    void heightChanged();
    void placementChanged();
    void relayoutForSnapshot();
    void stopLabelFollow();
    void labelFollowTick();
    // The last four characters of the strip's surface identifier, which name the unit in the traces.
    std::string traceSuffix() const;

    FrameApplyOutcome applyFrames(const std::vector<std::pair<TaskbarPanel*, platform::Rect>>& frames,
                                  bool animated, bool deferDisplay);

    void applyVisibility();
    bool pointerIsAwayFromTaskbar() const;
    void updateEdgeIdleHideTimer();
    void startEdgeIdleHideTimer();
    void edgeIdleHideTimerFired();
    void scheduleEdgeWake(const platform::Screen& screen, bool requiresHotZone);
    void edgeWakeTimerFired();
    void hoverSwitchTimerFired();
    void printEdgeHoverLine(bool visible) const;
    // Records the flip for the diagnostics report and makes it the applied visibility.
    void recordDiagnosticVisibilityChange(bool visible);

    void ensureDrawerPanel();
    // A second after the unit is built, the drawer's panel and view are built and measured once, so the
    // first open finds them ready.
    void scheduleDrawerPrewarm();
    platform::Rect drawerFrame(const platform::Screen& screen) const;
    void updateDrawerArrow();
    void handleDrawerClickAway(const platform::PointerEvent& event, bool local);
    void finishDrawerClose();
    void presentWindowTitleTooltip(const WindowTitleTooltipRequest& request);
    void applyResizeCursor();
    void releaseResizeCursor();

    PanelServices& services_;
    TaskbarUnitPlacement placement_;
    std::string stripSurfaceID_;
    platform::Logger logger_;
    platform::Logger hoverLogger_;
    std::optional<int> panelLevelOverride_;
    const PanelSwitches switches_;
    bool suspended_ = false;

    std::unique_ptr<TaskbarPanel> glassPanel_;
    VuzeTaskbarLiquidGlassBackgroundView* glassView_ = nullptr;
    std::unique_ptr<TaskbarPanel> dockPanel_;
    std::unique_ptr<TaskbarPanel> capsulePanel_;
    std::function<void(bool immediately)> dismissHostedPopup_;
    std::vector<QMetaObject::Connection> subscriptions_;

    // Layout.
    double lastDesiredWidth_ = 0;
    platform::Rect lastVuzeTargetFrame_;
    platform::Rect lastCapsuleTargetFrame_;
    std::vector<platform::Rect> lastCommittedFrames_;
    platform::TimeInterval animatedFramesUntil_ = 0;
    bool didInitialLayout_ = false;
    FrameApplyOutcome lastOutcome_ = FrameApplyOutcome::skipped;
    platform::ui::Transition frameTransition_;
    std::uint64_t panelHeightChangeGeneration_ = 0;
    PanelHeightResizePresentation heightResizePresentation_;
    std::optional<HeightDrag> interactiveResize_;
    bool heightResizeActive_ = false;
    std::optional<double> liftContextPanelHeightOverride_;
    std::optional<platform::Point> gripHoverPointer_;
    // Label follow: the strip width before the labels moved, each moving label box's start and live width.
    platform::TimerHandle labelFollowTimer_;
    double labelFollowRestWidth_ = 0;
    std::map<std::string, double> labelBoxStart_;
    std::map<std::string, double> labelBoxLive_;
    platform::TimeInterval labelFollowDeadline_ = 0;
    std::optional<std::uint64_t> lastWindowSetGeneration_;
    platform::TimerHandle snapshotRelayout_;

    // Visibility.
    PanelVisibilityState visibility_;
    bool panelsAreVisible_ = true;
    platform::TimerHandle edgeIdleHideTimer_;
    platform::TimerHandle edgeWakeTimer_;
    std::optional<platform::Screen> edgeWakeTargetScreen_;
    bool edgeWakeRequiresHotZone_ = true;
    platform::TimerHandle hoverSwitchTimer_;
    std::optional<platform::Screen> hoverSwitchTargetScreen_;

    // Drawer and spring loading.
    std::unique_ptr<TaskbarPanel> drawerPanel_;
    DrawerPlateView* drawerView_ = nullptr;
    // The drawer views the factory built; empty without a factory.
    HostedDrawer hostedDrawer_;
    // A primary action in the drawer closes it a moment later.
    platform::TimerHandle drawerActionCloseTimer_;
    platform::TimerHandle drawerPrewarmTimer_;
    bool drawerWantsOpen_ = false;
    bool drawerSpringOpened_ = false;
    platform::Size lastDrawerSize_{457.5, 258};
    platform::ui::Transition drawerFade_;
    platform::WorkspaceObservation drawerLocalMonitor_;
    platform::WorkspaceObservation drawerGlobalMonitor_;
    // A left press on the strip that becomes a click on the bar when released within 8 pt.
    std::optional<platform::Point> drawerBarPressOrigin_;
    ExternalDragSpringLoad::State externalDragSpring_;
    platform::TimerHandle springOpenTimer_;
    platform::TimerHandle springCloseTimer_;

    // Window-title tooltip.
    std::unique_ptr<TaskbarPanel> tooltipPanel_;
    WindowTitleTooltipView* tooltipView_ = nullptr;
    std::optional<WindowTitleTooltipRequest> tooltipRequest_;
    std::optional<std::string> tooltipSuppressedChipID_;
    std::optional<WindowTitleTooltipRequest> tooltipSuppressedRequest_;
    platform::TimerHandle tooltipLingerTimer_;
    platform::TimerHandle tooltipWatchdog_;
    platform::WorkspaceObservation tooltipLocalMonitor_;
    platform::WorkspaceObservation tooltipGlobalMonitor_;

    // Full-screen windows and Spaces.
    platform::Logger fullscreenIntentLogger_;
    bool fullscreenIntentRoutingEnabled_ = false;
    platform::TimerHandle fullscreenIntentTimeoutTimer_;
    std::uint64_t fullscreenIntentGeneration_ = 0;
    std::optional<FullscreenIntentTransaction> fullscreenIntentTransaction_;
    std::uint64_t fullscreenProbeGeneration_ = 0;
    std::optional<platform::Pid> lastActiveApplicationPID_;
    bool lastHideWasForFullscreen_ = false;
    std::string diagnosticFullscreenSource_ = "not recorded";
    std::optional<bool> diagnosticFullscreenVerdict_;
    std::optional<std::uint64_t> fullscreenSpaceIntentGeneration_;
    platform::TimerHandle fullscreenSpaceIntentTimer_;
    platform::TimerHandle fullscreenSpaceIntentVerdictTimer_;
    platform::ui::Transition fullscreenSpaceIntentFade_;
    platform::ui::Transition fullscreenShowFade_;
    std::uint64_t fullscreenSpaceHoldGeneration_ = 0;
    std::optional<FullscreenSpaceHold> fullscreenSpaceHold_;
    platform::TimerHandle fullscreenSpaceHoldTimer_;
    platform::TimerHandle fullscreenReconcileTimer_;
    std::vector<platform::WorkspaceObservation> workspaceObservations_;
    platform::TimerHandle overlayWindowWatchTimer_;
    std::optional<platform::WindowNumber> overlayWindowWatchID_;
    bool spaceMembershipRepairInFlight_ = false;
    platform::TimerHandle spaceMembershipRepairTimer_;
};

} // namespace wrenfold
