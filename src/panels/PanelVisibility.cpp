#include "panels/PanelCoordinator.h"

#include "panels/DiagnosticVisibilityRecorder.h"
#include "panels/TaskbarPanel.h"
#include "platform/Clock.h"
#include "platform/Pointer.h"
#include "stores/AppSettingsStore.h"

#include <QPointer>

#include <algorithm>
#include <cstdio>

namespace wrenfold {

using platform::Point;
using platform::Screen;

namespace {

constexpr double kAutoHideOff = -1;
constexpr double kNeverWake = 999;

bool sameScreen(const std::optional<Screen>& a, const Screen& b) {
    return a && *a == b;
}

} // namespace

bool PanelCoordinator::inHotZone(const Screen& s, Point pointer) const {
    return s.frame.contains(pointer) && pointer.y - s.frame.minY() <= kHotZoneHeight;
}

std::optional<Screen> PanelCoordinator::screenUnderPointer() const {
    const Point pointer = services_.pointer.location();
    for (const auto& candidate : screens())
        if (candidate.frame.contains(pointer))
            return candidate;
    return std::nullopt;
}

void PanelCoordinator::setAutoHideInhibitor(EdgeAutoHideInhibitor inhibitor, bool active) {
    const PanelVisibilityState before = visibility_;
    if (active)
        visibility_.autoHideInhibitors.insert(inhibitor);
    else
        visibility_.autoHideInhibitors.erase(inhibitor);
    if (visibility_ != before)
        refreshVisibility();
}

void PanelCoordinator::refreshVisibility() {
    edgeIdleHideTimer_.cancel();
    const double delay = edgeDelay();
    if (delay == kAutoHideOff) {
        visibility_.hideReasons.erase(PanelVisibilityReason::edgeAutoHide);
        cancelEdgeWake();
    } else {
        const bool inhibited = !visibility_.autoHideInhibitors.empty();
        if (inhibited)
            visibility_.hideReasons.erase(PanelVisibilityReason::edgeAutoHide);
        if (inhibited || visibility_.hidesForFullscreen()) {
            cancelEdgeWake();
        } else if (visibility_.hideReasons.contains(PanelVisibilityReason::edgeAutoHide)) {
            if (delay < kNeverWake) {
                const auto under = screenUnderPointer();
                if (under && inHotZone(*under, services_.pointer.location()))
                    scheduleEdgeWake(*under, true);
            }
        } else if (pointerIsAwayFromTaskbar()) {
            startEdgeIdleHideTimer();
        }
    }
    applyVisibility();
}

bool PanelCoordinator::pointerIsAwayFromTaskbar() const {
    const Point pointer = services_.pointer.location();
    if (dockPanel_ && dockPanel_->frame().contains(pointer))
        return false;
    if (capsulePanel_ && capsulePanel_->frame().contains(pointer))
        return false;
    const double delay = edgeDelay();
    if (delay == kAutoHideOff || delay >= kNeverWake)
        return true;
    if (!dockPanel_)
        return true;
    const auto own = screen(*dockPanel_);
    if (own && own->frame.contains(pointer))
        return !inHotZone(*own, pointer);
    return true;
}

void PanelCoordinator::updateEdgeIdleHideTimer() {
    if (!visibility_.hideReasons.empty() || !visibility_.autoHideInhibitors.empty() ||
        edgeDelay() == kAutoHideOff)
        return;
    if (pointerIsAwayFromTaskbar()) {
        if (!edgeIdleHideTimer_.isActive())
            startEdgeIdleHideTimer();
    } else {
        edgeIdleHideTimer_.cancel();
    }
}

void PanelCoordinator::startEdgeIdleHideTimer() {
    if (!(edgeDelay() > kAutoHideOff))
        return;
    edgeIdleHideTimer_ = services_.scheduler.after(kEdgeIdleHideDelay, [this] { edgeIdleHideTimerFired(); });
}

void PanelCoordinator::edgeIdleHideTimerFired() {
    edgeIdleHideTimer_.cancel();
    if (!visibility_.hideReasons.empty() || !visibility_.autoHideInhibitors.empty() ||
        edgeDelay() == kAutoHideOff || !pointerIsAwayFromTaskbar())
        return;
    visibility_.hideReasons.insert(PanelVisibilityReason::edgeAutoHide);
    refreshVisibility();
}

void PanelCoordinator::scheduleEdgeWake(const Screen& target, bool requiresHotZone) {
    if (!isFollowMouseUnit() && dockPanel_ && !sameScreen(screen(*dockPanel_), target))
        return;
    const double delay = edgeDelay();
    const bool wakingAllowed = delay != kAutoHideOff && delay < kNeverWake;
    if (!visibility_.hideReasons.contains(PanelVisibilityReason::edgeAutoHide) ||
        visibility_.hidesForFullscreen() || !visibility_.autoHideInhibitors.empty() || !wakingAllowed)
        return;
    if (edgeWakeTimer_.isActive() && sameScreen(edgeWakeTargetScreen_, target) &&
        edgeWakeRequiresHotZone_ == requiresHotZone)
        return;
    cancelEdgeWake();
    edgeWakeTargetScreen_ = target;
    edgeWakeRequiresHotZone_ = requiresHotZone;
    edgeWakeTimer_ = services_.scheduler.after(delay, [this] { edgeWakeTimerFired(); });
}

void PanelCoordinator::edgeWakeTimerFired() {
    edgeWakeTimer_.cancel();
    const auto reset = [this] {
        edgeWakeTargetScreen_.reset();
        edgeWakeRequiresHotZone_ = true;
    };
    if (!edgeWakeTargetScreen_)
        return reset();
    const Screen target = *edgeWakeTargetScreen_;
    const Point pointer = services_.pointer.location();
    if (!target.frame.contains(pointer) || (edgeWakeRequiresHotZone_ && !inHotZone(target, pointer)))
        return reset();
    const double delay = edgeDelay();
    if (!visibility_.hideReasons.contains(PanelVisibilityReason::edgeAutoHide) ||
        visibility_.hidesForFullscreen() || !visibility_.autoHideInhibitors.empty() ||
        delay == kAutoHideOff || delay >= kNeverWake)
        return reset();
    reset();
    if (isFollowMouseUnit() && dockPanel_ && !sameScreen(screen(*dockPanel_), target))
        layoutPanels(target, false, false, lastDesiredWidth_);
    visibility_.hideReasons.erase(PanelVisibilityReason::edgeAutoHide);
    refreshVisibility();
}

void PanelCoordinator::cancelEdgeWake() {
    edgeWakeTimer_.cancel();
    edgeWakeTargetScreen_.reset();
    edgeWakeRequiresHotZone_ = true;
}

void PanelCoordinator::cancelHoverSwitch() {
    hoverSwitchTimer_.cancel();
    hoverSwitchTargetScreen_.reset();
}

void PanelCoordinator::handlePointerMoved() {
    if (suspended_)
        return;
    const Point pointer = services_.pointer.location();
    const auto under = screenUnderPointer();
    const bool hot = under && inHotZone(*under, pointer);
    if (!under || !dockPanel_) {
        cancelHoverSwitch();
        cancelEdgeWake();
    } else if (sameScreen(screen(*dockPanel_), *under)) {
        cancelHoverSwitch();
        if (hot)
            scheduleEdgeWake(*under, true);
        else if (sameScreen(edgeWakeTargetScreen_, *under) && edgeWakeRequiresHotZone_)
            cancelEdgeWake();
    } else if (isFollowMouseUnit()) {
        cancelEdgeWake();
        // A pending switch to this screen survives the pointer leaving its hot zone.
        if (!(hoverSwitchTimer_.isActive() && sameScreen(hoverSwitchTargetScreen_, *under))) {
            if (hot) {
                hoverSwitchTargetScreen_ = *under;
                hoverSwitchTimer_ =
                    services_.scheduler.after(kHoverSwitchDelay, [this] { hoverSwitchTimerFired(); });
            } else {
                cancelHoverSwitch();
            }
        }
    } else {
        cancelEdgeWake();
        cancelHoverSwitch();
    }
    updateEdgeIdleHideTimer();
}

void PanelCoordinator::hoverSwitchTimerFired() {
    hoverSwitchTimer_.cancel();
    if (!isFollowMouseUnit()) {
        hoverSwitchTargetScreen_.reset();
        return;
    }
    const auto target = std::exchange(hoverSwitchTargetScreen_, std::nullopt);
    if (!target || !dockPanel_ || !target->frame.contains(services_.pointer.location()))
        return;
    const auto from = screen(*dockPanel_);
    if (sameScreen(from, *target))
        return;
    const auto all = screens();
    const auto indexOf = [&all](const std::optional<Screen>& s) -> std::string {
        for (std::size_t i = 0; s && i < all.size(); ++i)
            if (all[i] == *s)
                return std::to_string(i);
        return "?";
    };
    const double actualWidth =
        taskbarframes::dockPanel(target->frame, metrics(), lastDesiredWidth_).width() - 40;
    dismissPopup();
    dismissWindowTitleTooltip(true);
    layoutPanels(*target, false, false, lastDesiredWidth_);
    char width[32];
    std::snprintf(width, sizeof width, "%f", actualWidth);
    hoverLogger_.info("switch toScreen={} name={} actualWidth={} fromScreen={}",
                      {platform::pub(indexOf(target)), platform::pub(target->name), platform::pub(width),
                       platform::pub(indexOf(from))});
    scheduleEdgeWake(*target, false);
}

void PanelCoordinator::applyVisibility() {
    if (suspended_)
        return;
    const bool visible = visibility_.hideReasons.empty();
    if (visible == panelsAreVisible_)
        return;
    recordDiagnosticVisibilityChange(visible);
    if (onLogicalVisibilityChanged)
        onLogicalVisibilityChanged(visible);
    if (switches_.edgeHoverTrace)
        printEdgeHoverLine(visible);
    if (!visible) {
        if (visibility_.hideReasons.contains(PanelVisibilityReason::fullscreen))
            lastHideWasForFullscreen_ = true;
        fullscreenShowFade_.cancel();
        dismissPopup();
        dismissWindowTitleTooltip(true);
        for (auto* panel : {dockPanel_.get(), glassPanel_.get(), capsulePanel_.get()})
            if (panel)
                panel->orderOut();
        for (auto* panel : taskbarPanels())
            panel->setAlpha(1);
        return;
    }
    // Back from full screen the panels fade in; back from an auto-hide they are simply there.
    const bool wasFullscreen = lastHideWasForFullscreen_;
    lastHideWasForFullscreen_ = false;
    std::vector<QPointer<TaskbarPanel>> panels;
    for (auto* panel : taskbarPanels()) {
        if (wasFullscreen)
            panel->setAlpha(0);
        panel->orderFront();
        panels.emplace_back(panel);
    }
    pinTaskbarPanelsToOverlaySpace();
    if (wasFullscreen) {
        const auto setAlpha = [panels](double alpha) {
            for (const auto& panel : panels)
                if (panel)
                    panel->setAlpha(alpha);
        };
        fullscreenShowFade_.start(platform::ui::Animation::easeOut(kFullscreenShowFade), setAlpha,
                                  [setAlpha] { setAlpha(1); });
    }
    repairSpaceMembership(1);
}

void PanelCoordinator::recordDiagnosticVisibilityChange(bool visible) {
    std::string screenUUID = placement_.fixedDisplayUUID.value_or("?");
    if (dockPanel_)
        if (const auto own = screen(*dockPanel_); own && own->uuid)
            screenUUID = *own->uuid;
    std::vector<std::string> reasons;
    for (const auto reason : visibility_.hideReasons)
        reasons.emplace_back(diagnosticName(reason));
    std::ranges::sort(reasons);
    services_.visibilityRecorder.record({services_.clock.now(), stripSurfaceID_, screenUUID, visible,
                                         std::move(reasons), diagnosticFullscreenSource_},
                                        panelsAreVisible_, visibility_.hidesForFullscreen());
    panelsAreVisible_ = visible;
}

void PanelCoordinator::printEdgeHoverLine(bool visible) const {
    const Point pointer = services_.pointer.location();
    bool hot = false;
    if (dockPanel_)
        if (const auto own = screen(*dockPanel_))
            hot = inHotZone(*own, pointer);
    const bool overPanels = (dockPanel_ && dockPanel_->frame().contains(pointer)) ||
                            (capsulePanel_ && capsulePanel_->frame().contains(pointer));
    std::string reasons = "[";
    for (const auto reason : visibility_.hideReasons) {
        if (reasons.size() > 1)
            reasons += ", ";
        reasons += "wrenfold_v2.PanelVisibilityReason." + std::string(diagnosticName(reason));
    }
    reasons += "]";
    char line[512];
    std::snprintf(line, sizeof line,
                  "[edgehover] %s t=%.4f mouse=(%.1f,%.1f) hotZone=%s panelRect=%s delay=%.2f reasons=%s",
                  visible ? "SHOW" : "HIDE", services_.clock.mediaTime(), pointer.x, pointer.y,
                  hot ? "1" : "0", overPanels ? "1" : "0", edgeDelay(), reasons.c_str());
    if (services_.printLine)
        services_.printLine(line);
}

} // namespace wrenfold
