#include "panels/PanelCoordinator.h"

#include "appearance/VuzeLiquidGlassConfiguration.h"
#include "appearance/VuzeTaskbarLiquidGlassBackgroundView.h"
#include "chips/ChipLabelMetrics.h"
#include "diagnostics/HoverTrace.h"
#include "model/EnvironmentSwitch.h"
#include "model/VuzeSnapshot.h"
#include "panels/SystemResizeCursor.h"
#include "panels/TaskbarPanel.h"
#include "platform/Clock.h"
#include "platform/ui/Interpolation.h"
#include "runtime/AppRuntime.h"
#include "stores/AppSettingsStore.h"
#include "stores/DisplayTopologyStore.h"
#include "stores/DrawerOrderStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/RunningApplicationStore.h"

#include <QPointer>

#include <cmath>

namespace wrenfold {

using platform::Rect;

void PanelCoordinator::relayout(bool animated, bool deferDisplay) {
    if (!dockPanel_)
        return;
    HoverTrace* trace = services_.hoverTrace;
    const platform::TimeInterval started = trace ? services_.clock.mediaTime() : 0;
    // The strip view's natural width includes the panel's 20 pt margin on each side.
    const QWidget* strip = dockPanel_->content();
    const QSize natural = !strip                        ? QSize()
                          : strip->sizeHint().isValid() ? strip->sizeHint()
                                                        : strip->minimumSize();
    const double width = natural.width() - 40.0;
    if (trace) {
        const std::string timing = (labelFollowTimer_.isActive() ? "follow:" : "standard:") + traceSuffix();
        trace->relayout(services_.clock.mediaTime() - started, width, width != lastDesiredWidth_, animated,
                        timing);
    }
    lastDesiredWidth_ = width;
    if (const auto target = screen(*dockPanel_))
        layoutPanels(*target, animated, deferDisplay || heightResizeActive_, width);
    if (trace)
        trace->span("relayout", started);
}

std::string PanelCoordinator::traceSuffix() const {
    return stripSurfaceID_.size() <= 4 ? stripSurfaceID_ : stripSurfaceID_.substr(stripSurfaceID_.size() - 4);
}

void PanelCoordinator::layoutPanels(const platform::Screen& target, bool animated, bool deferDisplay,
                                    double desiredWidth) {
    if (!dockPanel_ || !capsulePanel_)
        return;
    const bool animate = animated && didInitialLayout_ && !heightResizeActive_;
    didInitialLayout_ = true;
    cancelFullscreenIntentIfPanelMoves(target);
    if (onPanelScreenChanged)
        onPanelScreenChanged();

    const TaskbarLayoutMetrics m = metrics();
    const Rect dock = taskbarframes::dockPanel(target.frame, m, desiredWidth);
    const Rect capsule = taskbarframes::capsulePanel(target.frame, m, dock);
    if (dock != lastVuzeTargetFrame_) {
        dismissPopup();
        dismissWindowTitleTooltip(true);
    }
    lastVuzeTargetFrame_ = dock;
    lastCapsuleTargetFrame_ = capsule;
    // Maximized windows stop above the strip's band: the display's width, from the band's top down.
    const Rect band = taskbarframes::glassBand(dock, m);
    dockPanel_->setReservedBand(Rect(target.frame.minX(), target.frame.minY(), target.frame.width(),
                                     band.maxY() - target.frame.minY()),
                                primaryScreenMaxY());

    std::vector<std::pair<TaskbarPanel*, Rect>> frames;
    if (glassPanel_ && glassView_) {
        glassView_->applyConfiguration(VuzeLiquidGlassConfiguration::fromEnvironment(services_.environment),
                                       m.scaled(16));
        frames.emplace_back(glassPanel_.get(), band);
    }
    frames.emplace_back(dockPanel_.get(), dock);
    frames.emplace_back(capsulePanel_.get(), capsule);
    if (drawerWantsOpen_ && drawerPanel_ && drawerPanel_->isOrderedIn())
        frames.emplace_back(drawerPanel_.get(), drawerFrame(target));
    lastOutcome_ = applyFrames(frames, animate, deferDisplay);
    if (drawerWantsOpen_)
        updateDrawerArrow();
}

PanelCoordinator::FrameApplyOutcome
PanelCoordinator::applyFrames(const std::vector<std::pair<TaskbarPanel*, Rect>>& frames, bool animated,
                              bool) {
    std::vector<Rect> rects;
    for (const auto& [panel, frame] : frames)
        rects.push_back(frame);
    if (rects == lastCommittedFrames_) {
        if (services_.hoverTrace)
            services_.hoverTrace->recordFramesSkipped();
        return FrameApplyOutcome::skipped;
    }
    lastCommittedFrames_ = rects;
    const double flipHeight = primaryScreenMaxY();
    const platform::TimeInterval now = services_.clock.mediaTime();
    if (animated) {
        animatedFramesUntil_ = now + kFrameAnimationDuration;
        std::vector<std::pair<QPointer<TaskbarPanel>, std::pair<Rect, Rect>>> moves;
        for (const auto& [panel, frame] : frames)
            moves.push_back({panel, {panel->frame(), frame}});
        frameTransition_.start(
            platform::ui::Animation::easeInOut(kFrameAnimationDuration),
            [moves, flipHeight](double progress) {
                for (const auto& [panel, fromTo] : moves)
                    if (panel)
                        panel->setFrame(platform::ui::interpolate(fromTo.first, fromTo.second, progress),
                                        flipHeight);
            });
        return FrameApplyOutcome::animated;
    }
    // A frame set without animation replaces one still running.
    animatedFramesUntil_ = 0;
    frameTransition_.cancel();
    for (const auto& [panel, frame] : frames)
        panel->setFrame(frame, flipHeight);
    if (services_.hoverTrace && dockPanel_)
        services_.hoverTrace->width("panel:" + traceSuffix(), dockPanel_->frame().width());
    return FrameApplyOutcome::applied;
}

// ---- Subscriptions

template <typename Sender, typename Signal>
void PanelCoordinator::onChange(Sender* sender, Signal signal, std::function<void()> effect) {
    subscriptions_.push_back(QObject::connect(sender, signal, this, std::move(effect)));
}

void PanelCoordinator::relayoutSoon() {
    relayoutNextTurn(true);
}

void PanelCoordinator::followStripSize() {
    // The strip animates its own content; the panels follow it frame by frame without an animation of their
    // own, which would restart at every frame and lag behind.
    relayoutNextTurn(false);
}

void PanelCoordinator::relayoutNextTurn(bool animated) {
    const QPointer<PanelCoordinator> weak(this);
    services_.scheduler.post([weak, animated] {
        if (weak && !weak->suspended_)
            weak->relayout(animated, false);
    });
}

void PanelCoordinator::subscribe() {
    // The strip renders a new snapshot on the next turn, and the panels are laid out for it on that turn,
    // after it: the strip, built before this subscription, scheduled its render first.
    onChange(&services_.runtime, &AppRuntime::snapshotChanged, [this] {
        if (!snapshotRelayout_.isActive())
            snapshotRelayout_ = services_.scheduler.after(0, [this] { relayoutForSnapshot(); });
    });
    onChange(&services_.drawerStore, &DrawerStore::bundleIDsChanged, [this] {
        services_.drawerOrderStore.sync(services_.drawerStore.bundleIDs());
        relayoutSoon();
    });
    onChange(&services_.messagingStore, &MessagingAppStore::bundleIDsChanged, [this] { relayoutSoon(); });
    onChange(&services_.keptAppStore, &KeptAppStore::bundleIDsChanged, [this] { relayoutSoon(); });
    onChange(&services_.runningApplicationStore, &RunningApplicationStore::runningBundleIDsChanged,
             [this] { relayoutSoon(); });
    onChange(&services_.settings, &AppSettingsStore::edgeAutoHideDelayChanged, [this] {
        refreshVisibility();
        if (onHoverMonitorsNeedReconcile)
            onHoverMonitorsNeedReconcile();
    });
    onChange(&services_.settings, &AppSettingsStore::taskbarScreenPlacementChanged,
             [this] { placementChanged(); });
    onChange(&services_.displayTopologyStore, &DisplayTopologyStore::tableChanged,
             [this] { relayoutSoon(); });
    onChange(&services_.settings, &AppSettingsStore::showShelfChanged, [this] { relayoutSoon(); });
    onChange(&services_.settings, &AppSettingsStore::showTrashChanged, [this] { relayoutSoon(); });
    // Height changes made by this unit's own drag (or the settings preview) are laid out as they happen; only
    // committed changes arrive here.
    onChange(&services_.settings, &AppSettingsStore::vuzePanelHeightChanged, [this] {
        if (!heightResizePresentation_.isActive())
            heightChanged();
    });
    // The subscriptions deliver the current values once: the new unit relayouts and re-evaluates visibility.
    refreshVisibility();
    services_.drawerOrderStore.sync(services_.drawerStore.bundleIDs());
    relayoutSoon();
}

void PanelCoordinator::relayoutForSnapshot() {
    snapshotRelayout_.cancel(); // the next snapshot schedules its own
    const std::uint64_t windowSet = services_.runtime.windowSetGeneration();
    // While labels move, a snapshot with the same windows is theirs to lay out, frame by frame.
    if (labelFollowTimer_.isActive() && lastWindowSetGeneration_ == windowSet)
        return;
    lastWindowSetGeneration_ = windowSet;
    relayout(true, false);
}

void PanelCoordinator::placementChanged() {
    cancelHoverSwitch();
    if (dockPanel_) {
        const auto target = pinnedTargetScreen();
        if (target && target != screen(*dockPanel_))
            layoutPanels(*target, false, false, lastDesiredWidth_);
    }
    if (onHoverMonitorsNeedReconcile)
        onHoverMonitorsNeedReconcile();
    refreshVisibility();
    relayoutSoon();
}

void PanelCoordinator::heightChanged() {
    const std::uint64_t generation = ++panelHeightChangeGeneration_;
    stopLabelFollow();
    dismissWindowTitleTooltip(false);
    dismissPopup(true);
    closeDrawer();
    const QPointer<PanelCoordinator> weak(this);
    services_.scheduler.post([weak, generation] {
        if (weak && !weak->suspended_ && weak->panelHeightChangeGeneration_ == generation)
            weak->relayout(false, false);
    });
}

// ---- Label follow

void PanelCoordinator::labelWidthsChanged(const std::map<std::string, double>& widths) {
    if (heightResizeActive_)
        return;
    if (!labelFollowTimer_.isActive()) {
        labelFollowRestWidth_ = lastDesiredWidth_;
        labelBoxStart_.clear();
        labelBoxLive_.clear();
    }
    for (const auto& [id, width] : widths) {
        if (labelBoxStart_.emplace(id, width).second)
            labelBoxLive_[id] = width;
    }
    const auto curve =
        LabelAnimationCurve::parse(stringValue(EnvironmentSwitch::labelAnim, services_.environment))
            .value_or(LabelAnimationCurve{});
    labelFollowDeadline_ = services_.clock.mediaTime() + curve.duration + 0.1;
    if (!labelFollowTimer_.isActive())
        labelFollowTimer_ = services_.scheduler.every(1.0 / 30, [this] { labelFollowTick(); });
}

void PanelCoordinator::labelFollowTick() {
    if (services_.clock.mediaTime() < labelFollowDeadline_)
        return;
    stopLabelFollow();
    relayout(false, false);
}

void PanelCoordinator::labelBoxWidthTick(const std::string& chipID, double width) {
    if (!labelFollowTimer_.isActive() || heightResizeActive_ || !labelBoxStart_.contains(chipID))
        return;
    auto& live = labelBoxLive_[chipID];
    if (live == width)
        return;
    live = width;
    // An animated layout still running is left to finish.
    if (services_.clock.mediaTime() < animatedFramesUntil_ || !dockPanel_)
        return;
    double desired = labelFollowRestWidth_;
    for (const auto& [id, start] : labelBoxStart_) {
        const auto found = labelBoxLive_.find(id);
        desired += (found == labelBoxLive_.end() ? start : found->second) - start;
    }
    if (const auto target = screen(*dockPanel_))
        layoutPanels(*target, false, true, desired);
}

void PanelCoordinator::stopLabelFollow() {
    if (!labelFollowTimer_.isActive())
        return;
    labelFollowTimer_.cancel();
    labelBoxStart_.clear();
    labelBoxLive_.clear();
}

// ---- Height resize

void PanelCoordinator::setInteractiveHeightResizeActive(bool active) {
    if (active == heightResizeActive_)
        return;
    heightResizeActive_ = active;
    heightResizePresentation_.setActive(active);
    if (!active) {
        liftContextPanelHeightOverride_.reset();
    } else {
        liftContextPanelHeightOverride_ = height();
        ++panelHeightChangeGeneration_;
        stopLabelFollow();
        dismissWindowTitleTooltip(false);
        dismissPopup(true);
        closeDrawer();
        if (services_.clock.mediaTime() < animatedFramesUntil_) {
            lastCommittedFrames_.clear();
            relayout(false, false);
        }
    }
    relayout(false, active);
}

void PanelCoordinator::beginInteractiveHeightResize(platform::Point pointer) {
    if (interactiveResize_)
        return;
    interactiveResize_ = HeightDrag{height(), pointer.y};
    applyResizeCursor();
    setAutoHideInhibitor(EdgeAutoHideInhibitor::interactiveResize, true);
    if (onInteractiveHeightResizeSession)
        onInteractiveHeightResizeSession(true);
    setInteractiveHeightResizeActive(true);
}

void PanelCoordinator::updateInteractiveHeightResize(platform::Point pointer) {
    if (!interactiveResize_)
        return;
    applyResizeCursor();
    const double raw = interactiveResize_->startHeight + (pointer.y - interactiveResize_->startPointerY);
    const double next =
        std::isfinite(raw) ? std::clamp(std::round(raw), kMinimumHeight, kMaximumHeight) : 54.0;
    if (next == height())
        return;
    services_.settings.setVuzePanelHeight(VuzePanelHeight{next});
    if (onInteractiveHeightResizeUpdate) {
        onInteractiveHeightResizeUpdate();
    } else if (heightResizeActive_) {
        ++panelHeightChangeGeneration_;
        relayout(false, true);
    }
}

void PanelCoordinator::endInteractiveHeightResize() {
    if (!interactiveResize_)
        return;
    interactiveResize_.reset();
    // The grip's hover decides the cursor again; off the grip it is the arrow.
    if (!gripHoverPointer_)
        releaseResizeCursor();
    setAutoHideInhibitor(EdgeAutoHideInhibitor::interactiveResize, false);
    if (onInteractiveHeightResizeSession)
        onInteractiveHeightResizeSession(false);
    if (heightResizeActive_) {
        heightResizeActive_ = false;
        heightResizePresentation_.setActive(false);
        liftContextPanelHeightOverride_.reset();
        relayout(false, false);
    }
}

// ---- Resize cursor

void PanelCoordinator::applyResizeCursor() {
    if (switches_.resizeCursorEnabled && !suspended_)
        services_.resizeCursor.applyResize(stripSurfaceID_);
}

void PanelCoordinator::releaseResizeCursor() {
    services_.resizeCursor.release(stripSurfaceID_);
}

void PanelCoordinator::gripHoverChanged(std::optional<platform::Point> pointer) {
    gripHoverPointer_ = pointer;
    // The drag sets the cursor itself.
    if (heightResizeActive_)
        return;
    if (pointer)
        applyResizeCursor();
    else
        releaseResizeCursor();
}

} // namespace wrenfold
