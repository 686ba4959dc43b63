#include "panels/PanelCoordinator.h"

#include "dragdrop/DragController.h"
#include "fullscreen/OverlaySpaceHost.h"
#include "fullscreen/SpaceLayouts.h"
#include "model/EnvironmentSwitch.h"
#include "panels/TaskbarPanel.h"
#include "platform/DispatchQueue.h"
#include "platform/Workspace.h"

#include <QPointer>

#include <algorithm>

namespace wrenfold {

using platform::Pid;
using platform::pub;
using platform::Rect;

namespace {

bool sameOptionalFrame(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    return a == b;
}

std::string spaceIntentLabel(SpaceSwitchDirection direction) {
    return "space-intent-" + std::string(rawValue(direction));
}

} // namespace

// ---- Geometry

std::optional<Rect> PanelCoordinator::panelScreenCGFrame() const {
    if (!dockPanel_)
        return std::nullopt;
    const auto own = screen(*dockPanel_);
    if (!own)
        return std::nullopt;
    return Rect(own->frame.minX(), primaryScreenMaxY() - own->frame.maxY(), own->frame.width(),
                own->frame.height());
}

std::optional<std::string> PanelCoordinator::dockScreenDisplayUUID() const {
    if (!dockPanel_)
        return std::nullopt;
    const auto own = screen(*dockPanel_);
    return own ? own->uuid : std::nullopt;
}

bool PanelCoordinator::frontmostWindowFillsPanelScreen() const {
    const auto frame = panelScreenCGFrame();
    if (!frame || !services_.fullscreen)
        return false;
    return fullscreenprobes::frontmostWindowFillsScreen(services_.fullscreen->windowServer,
                                                        services_.fullscreen->ownPID, *frame);
}

// ---- Predicted full-screen transitions

void PanelCoordinator::beginFullscreenIntent(const FullscreenIntentRequest& request) {
    if (!fullscreenIntentRoutingEnabled_ || fullscreenIntentTransaction_ || !dockPanel_)
        return;
    if (panelScreenCGFrame() != request.screenCGFrame)
        return;
    if (!lastActiveApplicationPID_ || *lastActiveApplicationPID_ != request.pid)
        return;
    const std::uint64_t generation = ++fullscreenIntentGeneration_;
    ++fullscreenProbeGeneration_;
    fullscreenIntentTransaction_ = FullscreenIntentTransaction{
        generation, *lastActiveApplicationPID_, request.focusedWindowID, request.screenCGFrame};
    fullscreenIntentTimeoutTimer_.cancel();
    visibility_.fullscreenTransitionGeneration = generation;
    visibility_.hideReasons.insert(PanelVisibilityReason::fullscreenTransitionPending);
    diagnosticFullscreenSource_ = std::string(rawValue(request.source)) + "-prediction";
    edgeIdleHideTimer_.cancel();
    cancelEdgeWake();
    hidePanelsForFullscreenTransition();
    fullscreenIntentLogger_.notice("pending source={} generation={} pid={}",
                                   {pub(std::string(rawValue(request.source))),
                                    pub(std::to_string(generation)), pub(std::to_string(request.pid))});
    fullscreenIntentTimeoutTimer_ = services_.scheduler.after(
        kFullscreenIntentTimeout, [this, generation] { cancelFullscreenIntent(generation, "timeout"); });
    const QPointer<PanelCoordinator> weak(this);
    services_.scheduler.post([weak, generation] {
        if (weak && weak->fullscreenIntentTransaction_ &&
            weak->fullscreenIntentTransaction_->generation == generation)
            weak->refreshVisibility();
    });
}

void PanelCoordinator::closeDrawerImmediately() {
    closeDrawer();
    drawerFade_.cancel();
    finishDrawerClose();
}

void PanelCoordinator::hidePanelsForFullscreenTransition() {
    edgeIdleHideTimer_.cancel();
    cancelEdgeWake();
    // A chip carried between panels goes back before the panels it was converted into go away.
    if (dragController)
        dragController->revertConversion();
    closeDrawerImmediately();
    dismissPopup();
    dismissWindowTitleTooltip(true);
    if (panelsAreVisible_)
        recordDiagnosticVisibilityChange(false);
    lastHideWasForFullscreen_ = true;
    if (onLogicalVisibilityChanged)
        onLogicalVisibilityChanged(false);
    for (auto* panel :
         {dockPanel_.get(), glassPanel_.get(), capsulePanel_.get(), drawerPanel_.get(), tooltipPanel_.get()})
        if (panel)
            panel->orderOut();
}

void PanelCoordinator::clearFullscreenIntentTransaction() {
    fullscreenIntentTransaction_.reset();
    fullscreenIntentTimeoutTimer_.cancel();
}

void PanelCoordinator::cancelFullscreenIntent(std::uint64_t generation, std::string_view reason) {
    if (!fullscreenIntentTransaction_ || fullscreenIntentTransaction_->generation != generation)
        return;
    if (visibility_.fullscreenTransitionGeneration != generation)
        return;
    visibility_.fullscreenTransitionGeneration.reset();
    visibility_.hideReasons.erase(PanelVisibilityReason::fullscreenTransitionPending);
    clearFullscreenIntentTransaction();
    ++fullscreenProbeGeneration_;
    diagnosticFullscreenSource_ = "intent-cancel-" + std::string(reason);
    fullscreenIntentLogger_.notice("cancelled reason={} generation={}",
                                   {pub(std::string(reason)), pub(std::to_string(generation))});
    refreshVisibility();
}

void PanelCoordinator::cancelFullscreenIntentIfContextChanged(std::optional<Pid> activatedPID) {
    if (!fullscreenIntentTransaction_)
        return;
    const auto pid = activatedPID ? activatedPID : lastActiveApplicationPID_;
    const auto& transaction = *fullscreenIntentTransaction_;
    if (!pid || *pid != transaction.pid || panelScreenCGFrame() != transaction.screenCGFrame)
        cancelFullscreenIntent(transaction.generation, "context-changed");
}

void PanelCoordinator::cancelFullscreenIntentIfPanelMoves(const platform::Screen& target) {
    if (!fullscreenIntentTransaction_ || !dockPanel_)
        return;
    if (const auto from = screen(*dockPanel_); from && !(*from == target))
        cancelFullscreenIntent(fullscreenIntentTransaction_->generation, "panel-screen-changed");
}

bool PanelCoordinator::fullscreenIntentContextHolds(const FullscreenIntentTransaction& transaction) const {
    if (!services_.fullscreen)
        return false;
    const auto application = services_.fullscreen->workspace.runningApplication(transaction.pid);
    return application && !application->isTerminated && application->isActive &&
           panelScreenCGFrame() == transaction.screenCGFrame;
}

// ---- Predicted switches into a full-screen Space

void PanelCoordinator::beginSpaceSwitchIntent(SpaceSwitchDirection direction) {
    if (!fullscreenIntentRoutingEnabled_ || fullscreenIntentTransaction_ ||
        fullscreenSpaceIntentGeneration_ || suspended_ ||
        visibility_.hideReasons.contains(PanelVisibilityReason::fullscreen))
        return;
    const std::uint64_t generation = ++fullscreenIntentGeneration_;
    fullscreenSpaceIntentGeneration_ = generation;
    ++fullscreenProbeGeneration_;
    visibility_.fullscreenTransitionGeneration = generation;
    visibility_.hideReasons.insert(PanelVisibilityReason::fullscreenTransitionPending);
    diagnosticFullscreenSource_ = spaceIntentLabel(direction);
    if (panelsAreVisible_)
        recordDiagnosticVisibilityChange(false);
    lastHideWasForFullscreen_ = true;
    if (onLogicalVisibilityChanged)
        onLogicalVisibilityChanged(false);
    // The panels fade out first; once the fade is over they are ordered out and made opaque again, ready
    // for their next showing (or shown at once when the intent was cancelled meanwhile).
    std::vector<QPointer<TaskbarPanel>> panels;
    for (auto* panel : taskbarPanels())
        panels.emplace_back(panel);
    fullscreenSpaceIntentFade_.start(
        platform::ui::Animation::easeIn(kSpaceIntentFade),
        [panels](double progress) {
            for (const auto& panel : panels)
                if (panel)
                    panel->setAlpha(1 - progress);
        },
        [this, generation, panels] {
            // Confirmed before the fade ended, the panels stay hidden for the full-screen window as well.
            if (fullscreenSpaceIntentGeneration_ == generation ||
                visibility_.hideReasons.contains(PanelVisibilityReason::fullscreen))
                hidePanelsForFullscreenTransition();
            for (const auto& panel : panels)
                if (panel)
                    panel->setAlpha(1);
        });
    fullscreenIntentLogger_.notice("space-pending generation={} direction={}",
                                   {pub(std::to_string(generation)), pub(std::string(rawValue(direction)))});
    fullscreenSpaceIntentTimer_ = services_.scheduler.after(
        kSpaceIntentTimeout, [this, generation] { cancelSpaceSwitchIntent(generation, "timeout"); });
    const QPointer<PanelCoordinator> weak(this);
    services_.scheduler.post([weak, generation] {
        if (weak && weak->fullscreenSpaceIntentGeneration_ == generation)
            weak->refreshVisibility();
    });
}

void PanelCoordinator::clearSpaceSwitchIntent() {
    fullscreenSpaceIntentGeneration_.reset();
    fullscreenSpaceIntentTimer_.cancel();
    fullscreenSpaceIntentVerdictTimer_.cancel();
}

void PanelCoordinator::cancelSpaceSwitchIntent(std::uint64_t generation, std::string_view reason) {
    if (fullscreenSpaceIntentGeneration_ != generation)
        return;
    // An intent whose visibility mark was taken over is still forgotten, so it never stays open.
    const bool ownsMark = visibility_.fullscreenTransitionGeneration == generation;
    clearSpaceSwitchIntent();
    if (!ownsMark)
        return;
    visibility_.fullscreenTransitionGeneration.reset();
    visibility_.hideReasons.erase(PanelVisibilityReason::fullscreenTransitionPending);
    ++fullscreenProbeGeneration_;
    diagnosticFullscreenSource_ = "space-intent-cancel-" + std::string(reason);
    fullscreenIntentLogger_.notice("space-cancelled reason={} generation={}",
                                   {pub(std::string(reason)), pub(std::to_string(generation))});
    refreshVisibility();
}

void PanelCoordinator::confirmSpaceSwitchIntent(std::uint64_t generation, const std::string& source) {
    if (visibility_.fullscreenTransitionGeneration != generation)
        return;
    visibility_.fullscreenTransitionGeneration.reset();
    visibility_.hideReasons.erase(PanelVisibilityReason::fullscreenTransitionPending);
    visibility_.hideReasons.insert(PanelVisibilityReason::fullscreen);
    clearSpaceSwitchIntent();
    fullscreenIntentLogger_.notice("space-confirmed source={} generation={}",
                                   {pub(source), pub(std::to_string(generation))});
    closeDrawer();
    dismissPopup();
    dismissWindowTitleTooltip(true);
    diagnosticFullscreenSource_ = source;
    diagnosticFullscreenVerdict_ = true;
    refreshVisibility();
    logFullscreenState(true, source);
}

void PanelCoordinator::handleSpaceIntentVerdictTimer(std::uint64_t generation) {
    if (fullscreenSpaceIntentGeneration_ != generation)
        return;
    fullscreenSpaceIntentVerdictTimer_.cancel();
    if (frontmostWindowFillsPanelScreen()) {
        confirmSpaceSwitchIntent(generation, "space-intent-delayed-cg");
        return;
    }
    if (dockPanel_)
        startFullscreenProbe("space-intent-final-ax", false, true, std::nullopt);
}

// ---- Holds: while hidden for a full-screen window, a Space change or activation waits for one final check

std::optional<std::uint64_t> PanelCoordinator::beginFullscreenSpaceHold(std::optional<Pid> pid,
                                                                        platform::TimeInterval delay) {
    if (!visibility_.hideReasons.contains(PanelVisibilityReason::fullscreen) ||
        fullscreenIntentTransaction_ || fullscreenSpaceIntentGeneration_)
        return std::nullopt;
    const auto frame = panelScreenCGFrame();
    if (fullscreenSpaceHold_ && fullscreenSpaceHold_->pid == pid &&
        sameOptionalFrame(fullscreenSpaceHold_->screenCGFrame, frame)) {
        armFullscreenSpaceHoldTimer(fullscreenSpaceHold_->generation, delay);
        return fullscreenSpaceHold_->generation;
    }
    const std::uint64_t generation = ++fullscreenSpaceHoldGeneration_;
    ++fullscreenProbeGeneration_;
    fullscreenSpaceHold_ = FullscreenSpaceHold{generation, pid, frame};
    armFullscreenSpaceHoldTimer(generation, delay);
    return generation;
}

void PanelCoordinator::armFullscreenSpaceHoldTimer(std::uint64_t generation, platform::TimeInterval delay) {
    fullscreenSpaceHoldTimer_ =
        services_.scheduler.after(delay, [this, generation] { handleFullscreenSpaceHoldTimer(generation); });
}

void PanelCoordinator::handleFullscreenSpaceHoldTimer(std::uint64_t generation) {
    if (!fullscreenSpaceHold_ || fullscreenSpaceHold_->generation != generation)
        return;
    const auto hold = *fullscreenSpaceHold_;
    if (hold.pid == lastActiveApplicationPID_ &&
        sameOptionalFrame(hold.screenCGFrame, panelScreenCGFrame())) {
        fullscreenSpaceHoldTimer_.cancel();
        const std::string label =
            frontmostWindowFillsPanelScreen() ? "space-hold-final-ax-cgtrue" : "space-hold-final-ax";
        if (!dockPanel_)
            return;
        startFullscreenProbe(label, true, false, generation, hold.pid ? hold.pid : lastActiveApplicationPID_);
        return;
    }
    endFullscreenSpaceHold(generation);
    if (dockPanel_)
        startFullscreenProbe("ax", false, false, std::nullopt);
}

void PanelCoordinator::endFullscreenSpaceHold(std::uint64_t generation) {
    if (!fullscreenSpaceHold_ || fullscreenSpaceHold_->generation != generation)
        return;
    fullscreenSpaceHoldTimer_.cancel();
    fullscreenSpaceHold_.reset();
}

// ---- Observation

void PanelCoordinator::startFullscreenObservation() {
    if (!services_.fullscreen || suspended_)
        return;
    auto& workspace = services_.fullscreen->workspace;
    workspaceObservations_.push_back(workspace.observe(platform::WorkspaceEvent::activeSpaceDidChange,
                                                       [this](const auto&) { handleActiveSpaceChange(); }));
    workspaceObservations_.push_back(
        workspace.observe(platform::WorkspaceEvent::didActivateApplication, [this](const auto& note) {
            handleApplicationActivation(note.application ? std::optional(note.application->pid)
                                                         : std::nullopt);
        }));
    lastActiveApplicationPID_.reset();
    for (const auto& application : workspace.runningApplications())
        if (application.isActive) {
            lastActiveApplicationPID_ = application.pid;
            break;
        }
    fullscreenReconcileTimer_ =
        services_.scheduler.every(kFullscreenRecheckInterval, [this] { reconcileFullscreenState(); });
    pinTaskbarPanelsToOverlaySpace();
}

void PanelCoordinator::handleActiveSpaceChange() {
    const auto hold = beginFullscreenSpaceHold(lastActiveApplicationPID_, kSpaceChangeHold);
    const bool fills = frontmostWindowFillsPanelScreen();
    applyFullscreenVerdict(FullscreenVerdict{
        .fullscreen = fills,
        .source = "space-cg",
        .transactionGeneration = fullscreenIntentTransaction_
                                     ? std::optional(fullscreenIntentTransaction_->generation)
                                     : std::nullopt,
        .pid = lastActiveApplicationPID_,
        .screenCGFrame = panelScreenCGFrame(),
        .holdGeneration = hold,
    });
    if ((!fills || !fullscreenIntentTransaction_) && dockPanel_)
        startFullscreenProbe(
            "space-ax", false, false,
            hold ? hold
                 : (fullscreenSpaceHold_ ? std::optional(fullscreenSpaceHold_->generation) : std::nullopt));
    repairSpaceMembership(1);
}

void PanelCoordinator::handleApplicationActivation(std::optional<Pid> pid) {
    lastActiveApplicationPID_ = pid;
    const auto hold = beginFullscreenSpaceHold(pid, kActivationHold);
    cancelFullscreenIntentIfContextChanged(pid);
    if (!dockPanel_)
        return;
    startFullscreenProbe(
        "app-activation-ax", false, false,
        hold ? hold
             : (fullscreenSpaceHold_ ? std::optional(fullscreenSpaceHold_->generation) : std::nullopt));
}

void PanelCoordinator::reconcileFullscreenState() {
    if (!visibility_.hideReasons.contains(PanelVisibilityReason::fullscreen) || !dockPanel_)
        return;
    startFullscreenProbe("ax", false, false,
                         fullscreenSpaceHold_ ? std::optional(fullscreenSpaceHold_->generation)
                                              : std::nullopt);
}

void PanelCoordinator::startFullscreenProbe(std::string source, bool holdFinal, bool spaceIntentFinal,
                                            std::optional<std::uint64_t> holdGeneration,
                                            std::optional<Pid> pid) {
    const auto frame = panelScreenCGFrame();
    if (!services_.fullscreen || !frame)
        return;
    FullscreenProbeRequest request{
        .pid = pid ? pid : lastActiveApplicationPID_,
        .screenCGFrame = *frame,
        .probeGeneration = ++fullscreenProbeGeneration_,
        .source = std::move(source),
        .holdFinal = holdFinal,
        .spaceIntentFinal = spaceIntentFinal,
        .transactionGeneration = fullscreenIntentTransaction_
                                     ? std::optional(fullscreenIntentTransaction_->generation)
                                     : std::nullopt,
        .holdGeneration = holdGeneration,
    };
    const auto* fullscreen = services_.fullscreen;
    const QPointer<PanelCoordinator> weak(this);
    platform::asyncThenMain(
        fullscreen->probeQueue, services_.scheduler,
        [fullscreen, pid = request.pid, frame = *frame] {
            return fullscreenprobes::probeFocusedWindow(fullscreen->reader, fullscreen->windowServer, pid,
                                                        frame);
        },
        [weak, request](FullscreenProbeOutcome outcome) {
            if (weak)
                weak->completeFullscreenProbe(request, outcome);
        });
}

void PanelCoordinator::completeFullscreenProbe(const FullscreenProbeRequest& request,
                                               const FullscreenProbeOutcome& outcome) {
    if (suspended_ || fullscreenProbeGeneration_ != request.probeGeneration)
        return;
    bool verdict = outcome.verdict == FullscreenProbeVerdict::fullscreen;
    std::string label = request.source;
    if (outcome.verdict == FullscreenProbeVerdict::undetermined &&
        isEnabled(EnvironmentSwitch::fullscreenSlsVerdict, services_.environment)) {
        const auto uuid = dockScreenDisplayUUID();
        const auto layout =
            uuid ? spacelayouts::spaceLayout(services_.fullscreen->displays, *uuid) : std::nullopt;
        if (layout) {
            verdict = layout->fullscreenSpaceIDs.contains(layout->currentSpaceID);
            label += "-sls";
        } else if (request.holdFinal || request.spaceIntentFinal) {
            verdict = frontmostWindowFillsPanelScreen();
            label += "-cgfallback";
        } else {
            return;
        }
    }
    applyFullscreenVerdict(FullscreenVerdict{
        .fullscreen = verdict,
        .source = label,
        .transactionGeneration = request.transactionGeneration,
        .pid = request.pid,
        .screenCGFrame = request.screenCGFrame,
        .holdGeneration = request.holdGeneration,
        .holdFinal = request.holdFinal,
        .spaceIntentFinal = request.spaceIntentFinal,
    });
    if (outcome.overlayWindowID && visibility_.hideReasons.contains(PanelVisibilityReason::fullscreen))
        startOverlayWindowWatch(*outcome.overlayWindowID);
    else
        stopOverlayWindowWatch();
}

bool PanelCoordinator::applySpaceIntentRules(const FullscreenVerdict& verdict) {
    if (!fullscreenSpaceIntentGeneration_)
        return false;
    const std::uint64_t generation = *fullscreenSpaceIntentGeneration_;
    if (verdict.fullscreen) {
        confirmSpaceSwitchIntent(generation, verdict.source);
        return true;
    }
    if (verdict.source == "space-cg") {
        if (!fullscreenSpaceIntentVerdictTimer_.isActive())
            fullscreenSpaceIntentVerdictTimer_ = services_.scheduler.after(
                kSpaceIntentVerdictDelay, [this, generation] { handleSpaceIntentVerdictTimer(generation); });
        return true;
    }
    if (verdict.spaceIntentFinal) {
        cancelSpaceSwitchIntent(generation, "space-windowed");
        return false;
    }
    return true;
}

void PanelCoordinator::applyFullscreenVerdict(const FullscreenVerdict& verdict) {
    if (applySpaceIntentRules(verdict))
        return;
    if (fullscreenSpaceHold_) {
        if (verdict.holdGeneration != fullscreenSpaceHold_->generation || !verdict.holdFinal)
            return;
        endFullscreenSpaceHold(fullscreenSpaceHold_->generation);
    } else if (verdict.holdGeneration) {
        return;
    }
    if (verdict.fullscreen) {
        if (fullscreenIntentTransaction_) {
            const auto transaction = *fullscreenIntentTransaction_;
            if (verdict.pid != transaction.pid || verdict.transactionGeneration != transaction.generation ||
                verdict.screenCGFrame != transaction.screenCGFrame ||
                !fullscreenIntentContextHolds(transaction))
                return;
            if (visibility_.fullscreenTransitionGeneration != transaction.generation)
                return;
            visibility_.fullscreenTransitionGeneration.reset();
            visibility_.hideReasons.erase(PanelVisibilityReason::fullscreenTransitionPending);
            visibility_.hideReasons.insert(PanelVisibilityReason::fullscreen);
            clearFullscreenIntentTransaction();
            fullscreenIntentLogger_.notice(
                "confirmed source={} generation={}",
                {pub(verdict.source), pub(std::to_string(transaction.generation))});
        } else {
            visibility_.hideReasons.insert(PanelVisibilityReason::fullscreen);
        }
        closeDrawer();
        dismissPopup();
        dismissWindowTitleTooltip(true);
    } else {
        if (fullscreenIntentTransaction_)
            return;
        visibility_.hideReasons.erase(PanelVisibilityReason::fullscreen);
    }
    diagnosticFullscreenSource_ = verdict.source;
    diagnosticFullscreenVerdict_ = verdict.fullscreen;
    refreshVisibility();
    logFullscreenState(verdict.fullscreen, verdict.source);
}

void PanelCoordinator::logFullscreenState(bool active, const std::string& source) const {
    std::string reasons;
    for (const auto& [reason, name] :
         {std::pair{PanelVisibilityReason::fullscreen, "fullscreen"},
          std::pair{PanelVisibilityReason::fullscreenTransitionPending, "pending"},
          std::pair{PanelVisibilityReason::edgeAutoHide, "edge"}})
        if (visibility_.hideReasons.contains(reason))
            reasons += (reasons.empty() ? "" : "+") + std::string(name);
    logger_.info("[fullscreen] active={} source={} reasons={} pid={}",
                 {pub(active ? "1" : "0"), pub(source), pub(reasons.empty() ? "none" : reasons),
                  pub(std::to_string(lastActiveApplicationPID_.value_or(-1)))});
}

// ---- The overlay window watch: a window that fills the display without being in native full screen

void PanelCoordinator::startOverlayWindowWatch(platform::WindowNumber window) {
    if (!isEnabled(EnvironmentSwitch::overlayWindowWatch, services_.environment))
        return;
    if (overlayWindowWatchID_ == window && overlayWindowWatchTimer_.isActive())
        return;
    stopOverlayWindowWatch();
    overlayWindowWatchID_ = window;
    overlayWindowWatchTimer_ =
        services_.scheduler.every(kOverlayWindowWatchInterval, [this] { checkOverlayWindow(); });
}

void PanelCoordinator::stopOverlayWindowWatch() {
    overlayWindowWatchTimer_.cancel();
    overlayWindowWatchID_.reset();
}

void PanelCoordinator::checkOverlayWindow() {
    const auto frame = panelScreenCGFrame();
    if (!overlayWindowWatchID_ || !visibility_.hideReasons.contains(PanelVisibilityReason::fullscreen) ||
        !frame || !services_.fullscreen) {
        stopOverlayWindowWatch();
        return;
    }
    const auto snapshot =
        fullscreenprobes::windowServerSnapshot(services_.fullscreen->windowServer, *overlayWindowWatchID_);
    const bool gone = !snapshot || !snapshot->isOnscreen || !snapshot->bounds ||
                      !fullscreenprobes::fills(*snapshot->bounds, *frame);
    if (!gone)
        return;
    stopOverlayWindowWatch();
    if (dockPanel_)
        startFullscreenProbe("overlay-gone-ax", false, false, std::nullopt);
}

// ---- The overlay Space and Space membership

void PanelCoordinator::pinToOverlaySpace(TaskbarPanel& panel) {
    if (!services_.fullscreen || !services_.fullscreen->overlaySpaceHost || suspended_ ||
        panel.windowNumber() < 1)
        return;
    if (!services_.fullscreen->overlaySpaceHost->pin({panel.windowNumber()}))
        logger_.error("[overlay-space] pin failed window={}", {pub(std::to_string(panel.windowNumber()))});
}

void PanelCoordinator::pinTaskbarPanelsToOverlaySpace() {
    if (!services_.fullscreen || !services_.fullscreen->overlaySpaceHost || suspended_)
        return;
    std::vector<platform::WindowNumber> numbers;
    for (auto* panel : taskbarPanels())
        numbers.push_back(panel->windowNumber());
    if (numbers.empty())
        return;
    if (services_.fullscreen->overlaySpaceHost->pin(numbers))
        return;
    std::string list = "[";
    for (const auto number : numbers)
        list += (list.size() > 1 ? ", " : "") + std::to_string(number);
    logger_.error("[overlay-space] pin failed windows={}", {pub(list + "]")});
}

void PanelCoordinator::repairSpaceMembership(int attempt) {
    if (!isEnabled(EnvironmentSwitch::spaceMembershipRepair, services_.environment) || suspended_ ||
        !dockPanel_ || !services_.fullscreen) {
        // A cycle that cannot go on ends here, so later Space changes start a new one.
        if (attempt > 1)
            spaceMembershipRepairInFlight_ = false;
        return;
    }
    if (attempt == 1 && spaceMembershipRepairInFlight_)
        return;
    auto& displays = services_.fullscreen->displays;
    auto* host = services_.fullscreen->overlaySpaceHost;
    // Every return below ends the cycle; a check that cannot be made counts as nothing missing.
    const auto endCycle = [this] { spaceMembershipRepairInFlight_ = false; };
    std::vector<TaskbarPanel*> candidates;
    for (auto* panel : taskbarPanels())
        if (!(host && host->holds(panel->windowNumber())))
            candidates.push_back(panel);
    if (candidates.empty())
        return endCycle();
    const auto uuid = dockScreenDisplayUUID();
    const auto layout = uuid ? spacelayouts::spaceLayout(displays, *uuid) : std::nullopt;
    if (!layout)
        return endCycle();
    const auto expected = spacelayouts::expectedSpaceIDs(*layout);
    std::vector<TaskbarPanel*> needRepair;
    for (auto* panel : candidates) {
        if (panel->windowNumber() < 1)
            continue;
        const auto spaces = spacelayouts::spacesOfWindow(displays, 7, panel->windowNumber());
        if (!spaces || expected.size() < 2)
            continue;
        if (std::ranges::any_of(expected,
                                [&](auto id) { return std::ranges::find(*spaces, id) == spaces->end(); }))
            needRepair.push_back(panel);
    }
    if (needRepair.empty()) {
        if (attempt > 1)
            logger_.info("[space-membership] repaired attempts={}", {pub(std::to_string(attempt - 1))});
        return endCycle();
    }
    if (attempt > 3) {
        logger_.error("[space-membership] give up after {} attempts", {pub(std::to_string(attempt - 1))});
        return endCycle();
    }
    spaceMembershipRepairInFlight_ = true;
    for (auto* panel : needRepair) {
        panel->setCollectionBehavior(0);
        displays.setOwnWindowCollectionBehavior(panel->windowNumber(), 0);
    }
    const QPointer<PanelCoordinator> weak(this);
    std::vector<QPointer<TaskbarPanel>> repaired(needRepair.begin(), needRepair.end());
    services_.scheduler.post([weak, repaired, attempt] {
        if (!weak)
            return;
        for (const auto& panel : repaired)
            if (panel) {
                panel->setCollectionBehavior(kPanelCollectionBehavior);
                weak->services_.fullscreen->displays.setOwnWindowCollectionBehavior(panel->windowNumber(),
                                                                                    kPanelCollectionBehavior);
            }
        weak->spaceMembershipRepairTimer_ =
            weak->services_.scheduler.after(kSpaceMembershipRecheckDelay, [weak, attempt] {
                if (weak)
                    weak->repairSpaceMembership(attempt + 1);
            });
    });
}

// ---- Teardown

void PanelCoordinator::teardownFullscreen() {
    if (suspended_)
        return;
    if (fullscreenIntentTransaction_)
        cancelFullscreenIntent(fullscreenIntentTransaction_->generation, "teardown");
    clearFullscreenIntentTransaction();
    clearSpaceSwitchIntent();
    fullscreenSpaceIntentFade_.cancel();
    fullscreenShowFade_.cancel();
    fullscreenSpaceHoldTimer_.cancel();
    fullscreenSpaceHold_.reset();
    fullscreenReconcileTimer_.cancel();
    workspaceObservations_.clear();
    stopOverlayWindowWatch();
    spaceMembershipRepairTimer_.cancel();
    spaceMembershipRepairInFlight_ = false;
    fullscreenIntentRoutingEnabled_ = false;
}

} // namespace wrenfold
