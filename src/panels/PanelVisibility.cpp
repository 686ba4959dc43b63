#include "panels/PanelVisibility.h"

#include "panels/DiagnosticVisibilityRecorder.h"
#include "panels/PanelSpaceMembership.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarUnitPanels.h"
#include "platform/Clock.h"
#include "platform/Pointer.h"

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

PanelVisibility::PanelVisibility(Services services)
    : services_(std::move(services)), hoverLogger_(services_.log, "HoverSwitch"),
      showFade_(services_.scheduler, services_.clock) {}

bool PanelVisibility::inHotZone(const Screen& s, Point pointer) const {
    return s.frame.contains(pointer) && pointer.y - s.frame.minY() <= kHotZoneHeight;
}

std::optional<Screen> PanelVisibility::screenUnderPointer() const {
    const Point pointer = services_.pointer.location();
    for (const auto& candidate : services_.unit.screens())
        if (candidate.frame.contains(pointer))
            return candidate;
    return std::nullopt;
}

void PanelVisibility::setAutoHideInhibitor(EdgeAutoHideInhibitor inhibitor, bool active) {
    const PanelVisibilityState before = state_;
    if (active)
        state_.autoHideInhibitors.insert(inhibitor);
    else
        state_.autoHideInhibitors.erase(inhibitor);
    if (state_ != before)
        refresh();
}

void PanelVisibility::refresh() {
    edgeIdleHideTimer_.cancel();
    const double delay = services_.unit.edgeDelay();
    if (delay == kAutoHideOff) {
        state_.hideReasons.erase(PanelVisibilityReason::edgeAutoHide);
        cancelEdgeWake();
    } else {
        const bool inhibited = !state_.autoHideInhibitors.empty();
        if (inhibited)
            state_.hideReasons.erase(PanelVisibilityReason::edgeAutoHide);
        if (inhibited || state_.hidesForFullscreen()) {
            cancelEdgeWake();
        } else if (state_.hideReasons.contains(PanelVisibilityReason::edgeAutoHide)) {
            if (delay < kNeverWake) {
                const auto under = screenUnderPointer();
                if (under && inHotZone(*under, services_.pointer.location()))
                    scheduleEdgeWake(*under, true);
            }
        } else if (pointerIsAwayFromTaskbar()) {
            startEdgeIdleHideTimer();
        }
    }
    apply();
}

bool PanelVisibility::pointerIsAwayFromTaskbar() const {
    const TaskbarUnitPanels& unit = services_.unit;
    const Point pointer = services_.pointer.location();
    if (unit.dock && unit.dock->frame().contains(pointer))
        return false;
    if (unit.capsule && unit.capsule->frame().contains(pointer))
        return false;
    const double delay = unit.edgeDelay();
    if (delay == kAutoHideOff || delay >= kNeverWake)
        return true;
    if (!unit.dock)
        return true;
    const auto own = unit.screen(*unit.dock);
    if (own && own->frame.contains(pointer))
        return !inHotZone(*own, pointer);
    return true;
}

void PanelVisibility::updateEdgeIdleHideTimer() {
    if (!state_.hideReasons.empty() || !state_.autoHideInhibitors.empty() ||
        services_.unit.edgeDelay() == kAutoHideOff)
        return;
    if (pointerIsAwayFromTaskbar()) {
        if (!edgeIdleHideTimer_.isActive())
            startEdgeIdleHideTimer();
    } else {
        edgeIdleHideTimer_.cancel();
    }
}

void PanelVisibility::startEdgeIdleHideTimer() {
    if (!(services_.unit.edgeDelay() > kAutoHideOff))
        return;
    edgeIdleHideTimer_ = services_.scheduler.after(kEdgeIdleHideDelay, [this] { edgeIdleHideTimerFired(); });
}

void PanelVisibility::edgeIdleHideTimerFired() {
    edgeIdleHideTimer_.cancel();
    if (!state_.hideReasons.empty() || !state_.autoHideInhibitors.empty() ||
        services_.unit.edgeDelay() == kAutoHideOff || !pointerIsAwayFromTaskbar())
        return;
    state_.hideReasons.insert(PanelVisibilityReason::edgeAutoHide);
    refresh();
}

void PanelVisibility::scheduleEdgeWake(const Screen& target, bool requiresHotZone) {
    const TaskbarUnitPanels& unit = services_.unit;
    if (!unit.isFollowMouseUnit() && unit.dock && !sameScreen(unit.screen(*unit.dock), target))
        return;
    const double delay = unit.edgeDelay();
    const bool wakingAllowed = delay != kAutoHideOff && delay < kNeverWake;
    if (!state_.hideReasons.contains(PanelVisibilityReason::edgeAutoHide) || state_.hidesForFullscreen() ||
        !state_.autoHideInhibitors.empty() || !wakingAllowed)
        return;
    if (edgeWakeTimer_.isActive() && sameScreen(edgeWakeTargetScreen_, target) &&
        edgeWakeRequiresHotZone_ == requiresHotZone)
        return;
    cancelEdgeWake();
    edgeWakeTargetScreen_ = target;
    edgeWakeRequiresHotZone_ = requiresHotZone;
    edgeWakeTimer_ = services_.scheduler.after(delay, [this] { edgeWakeTimerFired(); });
}

void PanelVisibility::edgeWakeTimerFired() {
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
    const TaskbarUnitPanels& unit = services_.unit;
    const double delay = unit.edgeDelay();
    if (!state_.hideReasons.contains(PanelVisibilityReason::edgeAutoHide) || state_.hidesForFullscreen() ||
        !state_.autoHideInhibitors.empty() || delay == kAutoHideOff || delay >= kNeverWake)
        return reset();
    reset();
    if (unit.isFollowMouseUnit() && unit.dock && !sameScreen(unit.screen(*unit.dock), target))
        services_.moveTo(target);
    state_.hideReasons.erase(PanelVisibilityReason::edgeAutoHide);
    refresh();
}

void PanelVisibility::cancelEdgeWake() {
    edgeWakeTimer_.cancel();
    edgeWakeTargetScreen_.reset();
    edgeWakeRequiresHotZone_ = true;
}

void PanelVisibility::cancelEdgeTimers() {
    edgeIdleHideTimer_.cancel();
    cancelEdgeWake();
}

void PanelVisibility::cancelHoverSwitch() {
    hoverSwitchTimer_.cancel();
    hoverSwitchTargetScreen_.reset();
}

void PanelVisibility::handlePointerMoved() {
    const TaskbarUnitPanels& unit = services_.unit;
    if (unit.suspended)
        return;
    const Point pointer = services_.pointer.location();
    const auto under = screenUnderPointer();
    const bool hot = under && inHotZone(*under, pointer);
    if (!under || !unit.dock) {
        cancelHoverSwitch();
        cancelEdgeWake();
    } else if (sameScreen(unit.screen(*unit.dock), *under)) {
        cancelHoverSwitch();
        if (hot)
            scheduleEdgeWake(*under, true);
        else if (sameScreen(edgeWakeTargetScreen_, *under) && edgeWakeRequiresHotZone_)
            cancelEdgeWake();
    } else if (unit.isFollowMouseUnit()) {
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

void PanelVisibility::hoverSwitchTimerFired() {
    const TaskbarUnitPanels& unit = services_.unit;
    hoverSwitchTimer_.cancel();
    if (!unit.isFollowMouseUnit()) {
        hoverSwitchTargetScreen_.reset();
        return;
    }
    const auto target = std::exchange(hoverSwitchTargetScreen_, std::nullopt);
    if (!target || !unit.dock || !target->frame.contains(services_.pointer.location()))
        return;
    const auto from = unit.screen(*unit.dock);
    if (sameScreen(from, *target))
        return;
    const auto all = unit.screens();
    const auto indexOf = [&all](const std::optional<Screen>& s) -> std::string {
        for (std::size_t i = 0; s && i < all.size(); ++i)
            if (all[i] == *s)
                return std::to_string(i);
        return "?";
    };
    const double actualWidth =
        taskbarframes::dockPanel(target->frame, unit.metrics(), services_.desiredWidth()).width() - 40;
    services_.dismissAccessories();
    services_.moveTo(*target);
    char width[32];
    std::snprintf(width, sizeof width, "%f", actualWidth);
    hoverLogger_.info("switch toScreen={} name={} actualWidth={} fromScreen={}",
                      {platform::pub(indexOf(target)), platform::pub(target->name), platform::pub(width),
                       platform::pub(indexOf(from))});
    scheduleEdgeWake(*target, false);
}

void PanelVisibility::apply() {
    const TaskbarUnitPanels& unit = services_.unit;
    if (unit.suspended)
        return;
    const bool visible = state_.hideReasons.empty();
    if (visible == panelsAreVisible_)
        return;
    recordChange(visible);
    if (services_.visibleChanged)
        services_.visibleChanged(visible);
    if (services_.switches.edgeHoverTrace)
        printEdgeHoverLine(visible);
    if (!visible) {
        if (state_.hideReasons.contains(PanelVisibilityReason::fullscreen))
            lastHideWasForFullscreen_ = true;
        showFade_.cancel();
        returnStep_.cancel();
        services_.dismissAccessories();
        for (auto* panel : {unit.dock.get(), unit.glass.get(), unit.capsule.get()})
            if (panel)
                panel->orderOut();
        for (auto* panel : unit.taskbarPanels())
            panel->setAlpha(1);
        return;
    }
    // Back from full screen the panels fade in; back from an auto-hide they are simply there.
    const bool wasFullscreen = lastHideWasForFullscreen_;
    lastHideWasForFullscreen_ = false;
    std::vector<QPointer<TaskbarPanel>> panels;
    for (auto* panel : unit.taskbarPanels())
        panels.emplace_back(panel);
    showPanels(std::move(panels), 0, wasFullscreen);
}

void PanelVisibility::showPanels(std::vector<QPointer<TaskbarPanel>> panels, std::size_t next, bool fades) {
    // Back from an auto-hide the panels are there at once. Back from full screen, where they fade in from
    // transparent anyway, one panel comes each turn: each one's cut, map and band are among the program's
    // costliest steps, and the main loop runs between them.
    for (; next < panels.size(); ++next) {
        if (auto* panel = panels[next].data()) {
            if (fades)
                panel->setAlpha(0);
            panel->orderFront();
        }
        if (fades) {
            returnStep_ =
                services_.scheduler.after(0, [this, panels = std::move(panels), next, fades]() mutable {
                    if (!services_.unit.suspended)
                        showPanels(std::move(panels), next + 1, fades);
                });
            return;
        }
    }
    services_.spaceMembership.pinTaskbarPanelsToOverlaySpace();
    if (fades) {
        const auto setAlpha = [panels](double alpha) {
            for (const auto& panel : panels)
                if (panel)
                    panel->setAlpha(alpha);
        };
        showFade_.start(platform::ui::Animation::easeOut(kFullscreenShowFade), setAlpha,
                        [setAlpha] { setAlpha(1); });
    }
    services_.spaceMembership.repairSpaceMembership(1);
}

// ---- Full screen

void PanelVisibility::markFullscreenTransition(std::uint64_t generation) {
    state_.fullscreenTransitionGeneration = generation;
    state_.hideReasons.insert(PanelVisibilityReason::fullscreenTransitionPending);
}

void PanelVisibility::clearFullscreenTransition() {
    state_.fullscreenTransitionGeneration.reset();
    state_.hideReasons.erase(PanelVisibilityReason::fullscreenTransitionPending);
}

void PanelVisibility::setHiddenForFullscreen(bool hidden) {
    if (hidden)
        state_.hideReasons.insert(PanelVisibilityReason::fullscreen);
    else
        state_.hideReasons.erase(PanelVisibilityReason::fullscreen);
}

void PanelVisibility::noteHiddenForFullscreen() {
    returnStep_.cancel();
    if (panelsAreVisible_)
        recordChange(false);
    lastHideWasForFullscreen_ = true;
    if (services_.visibleChanged)
        services_.visibleChanged(false);
}

void PanelVisibility::recordChange(bool visible) {
    const TaskbarUnitPanels& unit = services_.unit;
    std::string screenUUID = unit.placement.fixedDisplayUUID.value_or("?");
    if (const auto own = unit.dockScreen(); own && own->uuid)
        screenUUID = *own->uuid;
    std::vector<std::string> reasons;
    for (const auto reason : state_.hideReasons)
        reasons.emplace_back(diagnosticName(reason));
    std::ranges::sort(reasons);
    services_.recorder.record({services_.clock.now(), services_.stripSurfaceID, screenUUID, visible,
                               std::move(reasons), services_.fullscreenSource()},
                              panelsAreVisible_, state_.hidesForFullscreen());
    panelsAreVisible_ = visible;
}

void PanelVisibility::printEdgeHoverLine(bool visible) const {
    const TaskbarUnitPanels& unit = services_.unit;
    const Point pointer = services_.pointer.location();
    bool hot = false;
    if (const auto own = unit.dockScreen())
        hot = inHotZone(*own, pointer);
    const bool overPanels = (unit.dock && unit.dock->frame().contains(pointer)) ||
                            (unit.capsule && unit.capsule->frame().contains(pointer));
    std::string reasons = "[";
    for (const auto reason : state_.hideReasons) {
        if (reasons.size() > 1)
            reasons += ", ";
        reasons += "wrenfold_v2.PanelVisibilityReason." + std::string(diagnosticName(reason));
    }
    reasons += "]";
    char line[512];
    std::snprintf(line, sizeof line,
                  "[edgehover] %s t=%.4f mouse=(%.1f,%.1f) hotZone=%s panelRect=%s delay=%.2f reasons=%s",
                  visible ? "SHOW" : "HIDE", services_.clock.mediaTime(), pointer.x, pointer.y,
                  hot ? "1" : "0", overPanels ? "1" : "0", unit.edgeDelay(), reasons.c_str());
    if (services_.printLine)
        services_.printLine(line);
}

void PanelVisibility::teardown() {
    returnStep_.cancel();
    cancelHoverSwitch();
    cancelEdgeWake();
    edgeIdleHideTimer_.cancel();
}

} // namespace wrenfold
