#include "panels/PanelLayout.h"

#include "appearance/VuzeLiquidGlassConfiguration.h"
#include "appearance/VuzeTaskbarLiquidGlassBackgroundView.h"
#include "chips/ChipLabelMetrics.h"
#include "diagnostics/HoverTrace.h"
#include "model/EnvironmentSwitch.h"
#include "panels/DrawerHosting.h"
#include "panels/PanelHeightResizePresentation.h"
#include "panels/PanelTooltip.h"
#include "panels/PanelVisibility.h"
#include "panels/SystemResizeCursor.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarUnitPanels.h"
#include "platform/Clock.h"
#include "platform/PanelWindowRoles.h"
#include "platform/ui/Interpolation.h"
#include "platform/ui/ScreenCoordinates.h"
#include "runtime/AppRuntime.h"
#include "stores/AppSettingsStore.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace wrenfold {

using platform::Rect;

PanelLayout::PanelLayout(Services services)
    : services_(std::move(services)), frameTransition_(services_.scheduler, services_.clock) {}

void PanelLayout::relayout(bool animated, bool deferDisplay) {
    const TaskbarUnitPanels& unit = services_.unit;
    if (!unit.dock)
        return;
    HoverTrace* trace = services_.hoverTrace;
    const platform::TimeInterval started = trace ? services_.clock.mediaTime() : 0;
    // The strip view's natural width includes the panel's 20 pt margin on each side.
    const QWidget* strip = unit.dock->content();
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
    if (const auto target = unit.screen(*unit.dock))
        layoutPanels(*target, animated, deferDisplay || heightResizeActive_, width);
    if (trace)
        trace->span("relayout", started);
}

std::string PanelLayout::traceSuffix() const {
    const std::string& id = services_.stripSurfaceID;
    return id.size() <= 4 ? id : id.substr(id.size() - 4);
}

void PanelLayout::layoutPanels(const platform::Screen& target, bool animated, bool, double desiredWidth) {
    const TaskbarUnitPanels& unit = services_.unit;
    if (!unit.dock || !unit.capsule)
        return;
    const bool animate = animated && didInitialLayout_ && !heightResizeActive_;
    didInitialLayout_ = true;
    services_.willPlaceOn(target);

    const TaskbarLayoutMetrics m = unit.metrics();
    const Rect floor = floorOf(target);
    const Rect dock = taskbarframes::dockPanel(floor, m, desiredWidth);
    const Rect capsule = taskbarframes::capsulePanel(floor, m, dock);
    if (dock != lastVuzeTargetFrame_) {
        services_.dismissPopup(false);
        services_.tooltip.dismiss(true);
    }
    lastVuzeTargetFrame_ = dock;
    lastCapsuleTargetFrame_ = capsule;
    // Maximized windows stop above the strip's band: the display's width, from the band's top down.
    const Rect band = taskbarframes::glassBand(dock, m);
    unit.dock->setReservedBand(Rect(target.frame.minX(), target.frame.minY(), target.frame.width(),
                                    band.maxY() - target.frame.minY()),
                               unit.primaryScreenMaxY());

    // Over another panel's band, the windows of every panel but the strip stop at the band's top, their
    // clear margins cut short there, so none covers the other panel or takes its clicks; what they draw
    // stays in line with the strip. The strip's window keeps its frame: its band is stacked on the other's.
    std::optional<Rect> aboveOthers;
    if (floor.minY() > target.frame.minY())
        aboveOthers = floor;
    std::vector<PanelFrame> frames;
    if (unit.glass && unit.glassView) {
        unit.glassView->applyConfiguration(
            VuzeLiquidGlassConfiguration::fromEnvironment(services_.environment), m.scaled(16));
        frames.push_back({unit.glass.get(), band, aboveOthers});
    }
    frames.push_back({unit.dock.get(), dock, std::nullopt});
    frames.push_back({unit.capsule.get(), capsule, aboveOthers});
    DrawerHosting& drawer = services_.drawer;
    if (drawer.wantsOpen() && drawer.panel() && drawer.panel()->isOrderedIn())
        frames.push_back({drawer.panel(), drawer.frameOn(target), aboveOthers});
    lastOutcome_ = applyFrames(frames, animate);
    if (drawer.wantsOpen())
        drawer.updateArrow();
}

Rect PanelLayout::floorOf(const platform::Screen& target) const {
    if (!services_.windowRoles)
        return target.frame;
    // Another panel already at the bottom keeps its band: the strip stands on top of the highest one under
    // the display.
    const platform::ui::ScreenCoordinates coordinates(services_.unit.primaryScreenMaxY());
    double bottom = target.frame.minY();
    for (const Rect& band : services_.windowRoles->otherBottomBands()) {
        const Rect onScreen = coordinates.fromWindowServer(band);
        if (onScreen.maxX() <= target.frame.minX() || onScreen.minX() >= target.frame.maxX() ||
            onScreen.maxY() >= target.frame.maxY())
            continue;
        bottom = std::max(bottom, onScreen.maxY());
    }
    return Rect(target.frame.minX(), bottom, target.frame.width(), target.frame.maxY() - bottom);
}

namespace {

// The window that shows `frame` (or holds `window`, a frame holding it) kept within `within`: cut short
// where it would reach past it, none where it need not be.
std::optional<Rect> windowWithin(const Rect& frame, const std::optional<Rect>& window,
                                 const std::optional<Rect>& within) {
    const Rect whole = window.value_or(frame);
    if (!within || !whole.intersects(*within))
        return window;
    const Rect kept = whole.intersection(*within);
    return kept == frame ? std::nullopt : std::optional(kept);
}

} // namespace

PanelLayout::FrameApplyOutcome PanelLayout::applyFrames(const std::vector<PanelFrame>& frames,
                                                        bool animated) {
    std::vector<Rect> rects;
    for (const auto& placed : frames) {
        rects.push_back(placed.frame);
        if (placed.within)
            rects.push_back(*placed.within);
    }
    if (rects == lastCommittedFrames_) {
        if (services_.hoverTrace)
            services_.hoverTrace->recordFramesSkipped();
        return FrameApplyOutcome::skipped;
    }
    lastCommittedFrames_ = rects;
    const double flipHeight = services_.unit.primaryScreenMaxY();
    const platform::TimeInterval now = services_.clock.mediaTime();
    if (animated) {
        animatedFramesUntil_ = now + kFrameAnimationDuration;
        struct Move {
            QPointer<TaskbarPanel> panel;
            Rect from;
            Rect to;
            // A panel that moves or changes its size keeps a window holding both frames until the end, and
            // its content moves inside: a window moved or resized every frame costs a configure request, the
            // window manager's answer and the toolkit's round trips after it each frame, and a resized one is
            // repainted whole and answered late, each late answer resizing it again.
            std::optional<Rect> window;
            // The window it ends with.
            std::optional<Rect> last;
        };
        std::vector<Move> moves;
        for (const auto& [panel, frame, within] : frames) {
            const Rect from = panel->frame();
            std::optional<Rect> window;
            if (from != frame && !from.isEmpty() && !frame.isEmpty() && panel->content())
                window = Rect(std::min(from.minX(), frame.minX()), std::min(from.minY(), frame.minY()),
                              std::max(from.maxX(), frame.maxX()) - std::min(from.minX(), frame.minX()),
                              std::max(from.maxY(), frame.maxY()) - std::min(from.minY(), frame.minY()));
            moves.push_back({panel, from, frame, windowWithin(frame, window, within),
                             windowWithin(frame, std::nullopt, within)});
        }
        frameTransition_.start(
            platform::ui::Animation::easeInOut(kFrameAnimationDuration),
            [moves, flipHeight](double progress) {
                for (const auto& move : moves)
                    if (move.panel)
                        move.panel->setFrame(platform::ui::interpolate(move.from, move.to, progress),
                                             flipHeight, move.window);
            },
            [moves, flipHeight] {
                for (const auto& move : moves)
                    if (move.panel && move.window != move.last)
                        move.panel->setFrame(move.to, flipHeight, move.last);
            });
        return FrameApplyOutcome::animated;
    }
    // A frame set without animation replaces one still running.
    animatedFramesUntil_ = 0;
    frameTransition_.cancel();
    for (const auto& [panel, frame, within] : frames)
        panel->setFrame(frame, flipHeight, windowWithin(frame, std::nullopt, within));
    if (services_.hoverTrace && services_.unit.dock)
        services_.hoverTrace->width("panel:" + traceSuffix(), services_.unit.dock->frame().width());
    return FrameApplyOutcome::applied;
}

Rect PanelLayout::dockTargetFrame() const {
    if (!lastVuzeTargetFrame_.isEmpty())
        return lastVuzeTargetFrame_;
    return services_.unit.dock ? services_.unit.dock->frame() : Rect();
}

Rect PanelLayout::capsuleTargetFrame() const {
    if (!lastCapsuleTargetFrame_.isEmpty())
        return lastCapsuleTargetFrame_;
    return services_.unit.capsule ? services_.unit.capsule->frame() : Rect();
}

// ---- Relayouts on the next turn

void PanelLayout::relayoutSoon() {
    relayoutNextTurn(true);
}

void PanelLayout::followStripSize() {
    // The strip animates its own content; the panels follow it frame by frame without an animation of their
    // own, which would restart at every frame and lag behind.
    relayoutNextTurn(false);
}

void PanelLayout::relayoutNextTurn(bool animated) {
    services_.scheduler.post(lifetime_.token(), [this, animated] {
        if (!services_.unit.suspended)
            relayout(animated, false);
    });
}

void PanelLayout::snapshotChanged() {
    if (!snapshotRelayout_.isActive())
        snapshotRelayout_ = services_.scheduler.after(0, [this] { relayoutForSnapshot(); });
}

void PanelLayout::relayoutForSnapshot() {
    snapshotRelayout_.cancel(); // the next snapshot schedules its own
    const std::uint64_t windowSet = services_.runtime.windowSetGeneration();
    // While labels move, a snapshot with the same windows is theirs to lay out, frame by frame.
    if (labelFollowTimer_.isActive() && lastWindowSetGeneration_ == windowSet)
        return;
    lastWindowSetGeneration_ = windowSet;
    relayout(true, false);
}

void PanelLayout::heightChanged() {
    const std::uint64_t generation = ++panelHeightChangeGeneration_;
    stopLabelFollow();
    services_.tooltip.dismiss(false);
    services_.dismissPopup(true);
    services_.drawer.close();
    services_.scheduler.post(lifetime_.token(), [this, generation] {
        if (!services_.unit.suspended && panelHeightChangeGeneration_ == generation)
            relayout(false, false);
    });
}

// ---- Label follow

void PanelLayout::labelWidthsChanged(const std::map<std::string, double>& widths) {
    if (heightResizeActive_)
        return;
    if (!labelFollowTimer_.isActive()) {
        labelFollowRestWidth_ = lastDesiredWidth_;
        labelBoxes_.clear();
    }
    for (const auto& [id, width] : widths)
        labelBoxes_.try_emplace(id, LabelBox{.start = width, .live = width});
    const auto curve =
        LabelAnimationCurve::parse(stringValue(EnvironmentSwitch::labelAnim, services_.environment))
            .value_or(LabelAnimationCurve{});
    labelFollowDeadline_ = services_.clock.mediaTime() + curve.duration + 0.1;
    if (!labelFollowTimer_.isActive())
        labelFollowTimer_ = services_.scheduler.every(1.0 / 30, [this] { labelFollowTick(); });
}

void PanelLayout::labelFollowTick() {
    if (services_.clock.mediaTime() < labelFollowDeadline_)
        return;
    stopLabelFollow();
    relayout(false, false);
}

void PanelLayout::labelBoxWidthTick(const std::string& chipID, double width) {
    if (!labelFollowTimer_.isActive() || heightResizeActive_)
        return;
    const auto box = labelBoxes_.find(chipID);
    if (box == labelBoxes_.end() || box->second.live == width)
        return;
    box->second.live = width;
    // An animated layout still running is left to finish.
    const TaskbarUnitPanels& unit = services_.unit;
    if (services_.clock.mediaTime() < animatedFramesUntil_ || !unit.dock)
        return;
    double desired = labelFollowRestWidth_;
    // In id order, as the boxes are kept: the same sum to the last bit on every tick.
    for (const auto& [id, labelBox] : labelBoxes_)
        desired += labelBox.live - labelBox.start;
    if (const auto target = unit.screen(*unit.dock))
        layoutPanels(*target, false, true, desired);
}

void PanelLayout::stopLabelFollow() {
    if (!labelFollowTimer_.isActive())
        return;
    labelFollowTimer_.cancel();
    labelBoxes_.clear();
}

// ---- Height resize

void PanelLayout::setInteractiveHeightResizeActive(bool active) {
    if (active == heightResizeActive_)
        return;
    heightResizeActive_ = active;
    services_.presentation.setActive(active);
    if (!active) {
        liftContextPanelHeightOverride_.reset();
    } else {
        liftContextPanelHeightOverride_ = services_.unit.height();
        ++panelHeightChangeGeneration_;
        stopLabelFollow();
        services_.tooltip.dismiss(false);
        services_.dismissPopup(true);
        services_.drawer.close();
        if (services_.clock.mediaTime() < animatedFramesUntil_) {
            lastCommittedFrames_.clear();
            relayout(false, false);
        }
    }
    relayout(false, active);
}

void PanelLayout::beginInteractiveHeightResize(platform::Point pointer) {
    if (interactiveResize_)
        return;
    interactiveResize_ = HeightDrag{services_.unit.height(), pointer.y};
    applyResizeCursor();
    services_.visibility.setAutoHideInhibitor(EdgeAutoHideInhibitor::interactiveResize, true);
    if (services_.resizeSessionChanged)
        services_.resizeSessionChanged(true);
    setInteractiveHeightResizeActive(true);
}

void PanelLayout::updateInteractiveHeightResize(platform::Point pointer) {
    if (!interactiveResize_)
        return;
    applyResizeCursor();
    const double raw = interactiveResize_->startHeight + (pointer.y - interactiveResize_->startPointerY);
    const double next =
        std::isfinite(raw) ? std::clamp(std::round(raw), kMinimumHeight, kMaximumHeight) : 54.0;
    if (next == services_.unit.height())
        return;
    services_.settings.setVuzePanelHeight(VuzePanelHeight{next});
    if (!services_.heightResizeUpdated() && heightResizeActive_) {
        ++panelHeightChangeGeneration_;
        relayout(false, true);
    }
}

void PanelLayout::endInteractiveHeightResize() {
    if (!interactiveResize_)
        return;
    interactiveResize_.reset();
    // The grip's hover decides the cursor again; off the grip it is the arrow.
    if (!gripHoverPointer_)
        releaseResizeCursor();
    services_.visibility.setAutoHideInhibitor(EdgeAutoHideInhibitor::interactiveResize, false);
    if (services_.resizeSessionChanged)
        services_.resizeSessionChanged(false);
    if (heightResizeActive_) {
        heightResizeActive_ = false;
        services_.presentation.setActive(false);
        liftContextPanelHeightOverride_.reset();
        relayout(false, false);
    }
}

double PanelLayout::liftPanelHeight() const {
    return liftContextPanelHeightOverride_.value_or(services_.unit.height());
}

// ---- Resize cursor

void PanelLayout::applyResizeCursor() {
    if (services_.switches.resizeCursorEnabled && !services_.unit.suspended)
        services_.resizeCursor.applyResize(services_.stripSurfaceID);
}

void PanelLayout::releaseResizeCursor() {
    services_.resizeCursor.release(services_.stripSurfaceID);
}

void PanelLayout::gripHoverChanged(std::optional<platform::Point> pointer) {
    gripHoverPointer_ = pointer;
    // The drag sets the cursor itself.
    if (heightResizeActive_)
        return;
    if (pointer)
        applyResizeCursor();
    else
        releaseResizeCursor();
}

// ---- Teardown

void PanelLayout::endResizeSession() {
    if (interactiveResize_)
        endInteractiveHeightResize();
    releaseResizeCursor();
}

void PanelLayout::teardown() {
    snapshotRelayout_.cancel();
    frameTransition_.cancel();
    lastCommittedFrames_.clear();
}

} // namespace wrenfold
