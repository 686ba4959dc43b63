#include "panels/FullscreenRouting.h"

#include "fullscreen/SpaceLayouts.h"
#include "model/EnvironmentSwitch.h"
#include "panels/DrawerHosting.h"
#include "panels/PanelServices.h"
#include "panels/PanelSpaceMembership.h"
#include "panels/PanelTooltip.h"
#include "panels/PanelVisibility.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarUnitPanels.h"
#include "platform/DispatchQueue.h"

#include <QPointer>

namespace wrenfold {

using platform::Pid;
using platform::pub;
using platform::Rect;

namespace {

std::string spaceIntentLabel(SpaceSwitchDirection direction) {
    return "space-intent-" + std::string(rawValue(direction));
}

} // namespace

FullscreenRouting::FullscreenRouting(Services services)
    : services_(std::move(services)), logger_(services_.log, "vuze-panel"),
      intentLogger_(services_.log, "FullscreenIntent"),
      spaceIntentFade_(services_.scheduler, services_.clock) {}

// ---- Geometry

std::optional<Rect> FullscreenRouting::panelScreenCGFrame() const {
    const auto own = services_.unit.dockScreen();
    if (!own)
        return std::nullopt;
    return Rect(own->frame.minX(), services_.unit.primaryScreenMaxY() - own->frame.maxY(), own->frame.width(),
                own->frame.height());
}

std::optional<std::string> FullscreenRouting::dockScreenDisplayUUID() const {
    const auto own = services_.unit.dockScreen();
    return own ? own->uuid : std::nullopt;
}

bool FullscreenRouting::frontmostWindowFillsPanelScreen() const {
    const auto frame = panelScreenCGFrame();
    if (!frame || !services_.fullscreen)
        return false;
    return fullscreenprobes::frontmostWindowFillsScreen(services_.fullscreen->windowServer,
                                                        services_.fullscreen->ownPID, *frame);
}

// ---- Predicted full-screen transitions

void FullscreenRouting::beginIntent(const FullscreenIntentRequest& request) {
    if (!intentRoutingEnabled_ || intentTransaction_ || !services_.unit.dock)
        return;
    if (panelScreenCGFrame() != request.screenCGFrame)
        return;
    if (!lastActiveApplicationPID_ || *lastActiveApplicationPID_ != request.pid)
        return;
    const std::uint64_t generation = ++intentGeneration_;
    ++probeGeneration_;
    intentTransaction_ = IntentTransaction{generation, *lastActiveApplicationPID_, request.focusedWindowID,
                                           request.screenCGFrame};
    intentTimeoutTimer_.cancel();
    services_.visibility.markFullscreenTransition(generation);
    diagnosticSource_ = std::string(rawValue(request.source)) + "-prediction";
    services_.visibility.cancelEdgeTimers();
    hidePanelsForTransition();
    intentLogger_.notice("pending source={} generation={} pid={}",
                         {pub(std::string(rawValue(request.source))), pub(std::to_string(generation)),
                          pub(std::to_string(request.pid))});
    intentTimeoutTimer_ = services_.scheduler.after(
        kIntentTimeout, [this, generation] { cancelIntent(generation, "timeout"); });
    services_.scheduler.post(lifetime_.token(), [this, generation] {
        if (intentTransaction_ && intentTransaction_->generation == generation)
            services_.visibility.refresh();
    });
}

void FullscreenRouting::hidePanelsForTransition() {
    services_.visibility.cancelEdgeTimers();
    if (services_.revertDragConversion)
        services_.revertDragConversion();
    services_.drawer.closeImmediately();
    services_.dismissPopup();
    services_.tooltip.dismiss(true);
    services_.visibility.noteHiddenForFullscreen();
    const TaskbarUnitPanels& unit = services_.unit;
    for (auto* panel : {unit.dock.get(), unit.glass.get(), unit.capsule.get(), services_.drawer.panel(),
                        services_.tooltip.panel()})
        if (panel)
            panel->orderOut();
}

void FullscreenRouting::closeAccessories() {
    services_.drawer.close();
    services_.dismissPopup();
    services_.tooltip.dismiss(true);
}

void FullscreenRouting::clearIntentTransaction() {
    intentTransaction_.reset();
    intentTimeoutTimer_.cancel();
}

void FullscreenRouting::cancelIntent(std::uint64_t generation, std::string_view reason) {
    if (!intentTransaction_ || intentTransaction_->generation != generation)
        return;
    if (services_.visibility.state().fullscreenTransitionGeneration != generation)
        return;
    services_.visibility.clearFullscreenTransition();
    clearIntentTransaction();
    ++probeGeneration_;
    diagnosticSource_ = "intent-cancel-" + std::string(reason);
    intentLogger_.notice("cancelled reason={} generation={}",
                         {pub(std::string(reason)), pub(std::to_string(generation))});
    services_.visibility.refresh();
}

void FullscreenRouting::cancelIntentIfContextChanged(std::optional<Pid> activatedPID) {
    if (!intentTransaction_)
        return;
    const auto pid = activatedPID ? activatedPID : lastActiveApplicationPID_;
    const auto& transaction = *intentTransaction_;
    if (!pid || *pid != transaction.pid || panelScreenCGFrame() != transaction.screenCGFrame)
        cancelIntent(transaction.generation, "context-changed");
}

void FullscreenRouting::cancelIntentIfPanelMoves(const platform::Screen& target) {
    if (!intentTransaction_)
        return;
    if (const auto from = services_.unit.dockScreen(); from && !(*from == target))
        cancelIntent(intentTransaction_->generation, "panel-screen-changed");
}

bool FullscreenRouting::intentContextHolds(const IntentTransaction& transaction) const {
    if (!services_.fullscreen)
        return false;
    const auto application = services_.fullscreen->workspace.runningApplication(transaction.pid);
    return application && !application->isTerminated && application->isActive &&
           panelScreenCGFrame() == transaction.screenCGFrame;
}

// ---- Predicted switches into a full-screen Space

void FullscreenRouting::beginSpaceSwitchIntent(SpaceSwitchDirection direction) {
    PanelVisibility& visibility = services_.visibility;
    if (!intentRoutingEnabled_ || intentTransaction_ || spaceIntentGeneration_ || services_.unit.suspended ||
        visibility.state().hideReasons.contains(PanelVisibilityReason::fullscreen))
        return;
    const std::uint64_t generation = ++intentGeneration_;
    spaceIntentGeneration_ = generation;
    ++probeGeneration_;
    visibility.markFullscreenTransition(generation);
    diagnosticSource_ = spaceIntentLabel(direction);
    visibility.noteHiddenForFullscreen();
    // The panels fade out first; once the fade is over they are ordered out and made opaque again, ready
    // for their next showing (or shown at once when the intent was cancelled meanwhile).
    std::vector<QPointer<TaskbarPanel>> panels;
    for (auto* panel : services_.unit.taskbarPanels())
        panels.emplace_back(panel);
    spaceIntentFade_.start(
        platform::ui::Animation::easeIn(kSpaceIntentFade),
        [panels](double progress) {
            for (const auto& panel : panels)
                if (panel)
                    panel->setAlpha(1 - progress);
        },
        [this, generation, panels] {
            // Confirmed before the fade ended, the panels stay hidden for the full-screen window as well.
            if (spaceIntentGeneration_ == generation ||
                services_.visibility.state().hideReasons.contains(PanelVisibilityReason::fullscreen))
                hidePanelsForTransition();
            for (const auto& panel : panels)
                if (panel)
                    panel->setAlpha(1);
        });
    intentLogger_.notice("space-pending generation={} direction={}",
                         {pub(std::to_string(generation)), pub(std::string(rawValue(direction)))});
    spaceIntentTimer_ = services_.scheduler.after(
        kSpaceIntentTimeout, [this, generation] { cancelSpaceSwitchIntent(generation, "timeout"); });
    services_.scheduler.post(lifetime_.token(), [this, generation] {
        if (spaceIntentGeneration_ == generation)
            services_.visibility.refresh();
    });
}

void FullscreenRouting::clearSpaceSwitchIntent() {
    spaceIntentGeneration_.reset();
    spaceIntentTimer_.cancel();
    spaceIntentVerdictTimer_.cancel();
}

void FullscreenRouting::cancelSpaceSwitchIntent(std::uint64_t generation, std::string_view reason) {
    if (spaceIntentGeneration_ != generation)
        return;
    // An intent whose visibility mark was taken over is still forgotten, so it never stays open.
    const bool ownsMark = services_.visibility.state().fullscreenTransitionGeneration == generation;
    clearSpaceSwitchIntent();
    if (!ownsMark)
        return;
    services_.visibility.clearFullscreenTransition();
    ++probeGeneration_;
    diagnosticSource_ = "space-intent-cancel-" + std::string(reason);
    intentLogger_.notice("space-cancelled reason={} generation={}",
                         {pub(std::string(reason)), pub(std::to_string(generation))});
    services_.visibility.refresh();
}

void FullscreenRouting::confirmSpaceSwitchIntent(std::uint64_t generation, const std::string& source) {
    PanelVisibility& visibility = services_.visibility;
    if (visibility.state().fullscreenTransitionGeneration != generation)
        return;
    visibility.clearFullscreenTransition();
    visibility.setHiddenForFullscreen(true);
    clearSpaceSwitchIntent();
    intentLogger_.notice("space-confirmed source={} generation={}",
                         {pub(source), pub(std::to_string(generation))});
    closeAccessories();
    diagnosticSource_ = source;
    diagnosticVerdict_ = true;
    visibility.refresh();
    logState(true, source);
}

void FullscreenRouting::handleSpaceIntentVerdictTimer(std::uint64_t generation) {
    if (spaceIntentGeneration_ != generation)
        return;
    spaceIntentVerdictTimer_.cancel();
    if (frontmostWindowFillsPanelScreen()) {
        confirmSpaceSwitchIntent(generation, "space-intent-delayed-cg");
        return;
    }
    if (services_.unit.dock)
        startProbe("space-intent-final-ax", false, true, std::nullopt);
}

// ---- Holds: while hidden for a full-screen window, a Space change or activation waits for one final check

std::optional<std::uint64_t> FullscreenRouting::beginSpaceHold(std::optional<Pid> pid,
                                                               platform::TimeInterval delay) {
    if (!services_.visibility.state().hideReasons.contains(PanelVisibilityReason::fullscreen) ||
        intentTransaction_ || spaceIntentGeneration_)
        return std::nullopt;
    const auto frame = panelScreenCGFrame();
    if (spaceHold_ && spaceHold_->pid == pid && spaceHold_->screenCGFrame == frame) {
        armSpaceHoldTimer(spaceHold_->generation, delay);
        return spaceHold_->generation;
    }
    const std::uint64_t generation = ++spaceHoldGeneration_;
    ++probeGeneration_;
    spaceHold_ = SpaceHold{generation, pid, frame};
    armSpaceHoldTimer(generation, delay);
    return generation;
}

void FullscreenRouting::armSpaceHoldTimer(std::uint64_t generation, platform::TimeInterval delay) {
    spaceHoldTimer_ =
        services_.scheduler.after(delay, [this, generation] { handleSpaceHoldTimer(generation); });
}

void FullscreenRouting::handleSpaceHoldTimer(std::uint64_t generation) {
    if (!spaceHold_ || spaceHold_->generation != generation)
        return;
    const auto hold = *spaceHold_;
    if (hold.pid == lastActiveApplicationPID_ && hold.screenCGFrame == panelScreenCGFrame()) {
        spaceHoldTimer_.cancel();
        const std::string label =
            frontmostWindowFillsPanelScreen() ? "space-hold-final-ax-cgtrue" : "space-hold-final-ax";
        if (!services_.unit.dock)
            return;
        startProbe(label, true, false, generation, hold.pid ? hold.pid : lastActiveApplicationPID_);
        return;
    }
    endSpaceHold(generation);
    if (services_.unit.dock)
        startProbe("ax", false, false, std::nullopt);
}

void FullscreenRouting::endSpaceHold(std::uint64_t generation) {
    if (!spaceHold_ || spaceHold_->generation != generation)
        return;
    spaceHoldTimer_.cancel();
    spaceHold_.reset();
}

std::optional<std::uint64_t> FullscreenRouting::currentHoldGeneration() const {
    return spaceHold_ ? std::optional(spaceHold_->generation) : std::nullopt;
}

// ---- Observation

void FullscreenRouting::startObservation() {
    if (!services_.fullscreen || services_.unit.suspended)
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
    reconcileTimer_ = services_.scheduler.every(kRecheckInterval, [this] { reconcile(); });
    services_.spaceMembership.pinTaskbarPanelsToOverlaySpace();
}

void FullscreenRouting::handleActiveSpaceChange() {
    const auto hold = beginSpaceHold(lastActiveApplicationPID_, kSpaceChangeHold);
    const bool fills = frontmostWindowFillsPanelScreen();
    applyVerdict(Verdict{
        .fullscreen = fills,
        .source = "space-cg",
        .transactionGeneration =
            intentTransaction_ ? std::optional(intentTransaction_->generation) : std::nullopt,
        .pid = lastActiveApplicationPID_,
        .screenCGFrame = panelScreenCGFrame(),
        .holdGeneration = hold,
    });
    if ((!fills || !intentTransaction_) && services_.unit.dock)
        startProbe("space-ax", false, false, hold ? hold : currentHoldGeneration());
    services_.spaceMembership.repairSpaceMembership(1);
}

void FullscreenRouting::handleApplicationActivation(std::optional<Pid> pid) {
    lastActiveApplicationPID_ = pid;
    const auto hold = beginSpaceHold(pid, kActivationHold);
    cancelIntentIfContextChanged(pid);
    if (!services_.unit.dock)
        return;
    startProbe("app-activation-ax", false, false, hold ? hold : currentHoldGeneration());
}

void FullscreenRouting::reconcile() {
    if (!services_.visibility.state().hideReasons.contains(PanelVisibilityReason::fullscreen) ||
        !services_.unit.dock)
        return;
    startProbe("ax", false, false, currentHoldGeneration());
}

void FullscreenRouting::startProbe(std::string source, bool holdFinal, bool spaceIntentFinal,
                                   std::optional<std::uint64_t> holdGeneration, std::optional<Pid> pid) {
    const auto frame = panelScreenCGFrame();
    if (!services_.fullscreen || !frame)
        return;
    ProbeRequest request{
        .pid = pid ? pid : lastActiveApplicationPID_,
        .screenCGFrame = *frame,
        .probeGeneration = ++probeGeneration_,
        .source = std::move(source),
        .holdFinal = holdFinal,
        .spaceIntentFinal = spaceIntentFinal,
        .transactionGeneration =
            intentTransaction_ ? std::optional(intentTransaction_->generation) : std::nullopt,
        .holdGeneration = holdGeneration,
    };
    if (holdFinal)
        lastHoldFinalProbe_ = request.probeGeneration;
    // The probe runs on past the units' end: it holds the reader and the window server, which outlive the
    // probe queue (its end waits for it), never the services record, which goes first.
    const AXWindowReader& reader = services_.fullscreen->reader;
    platform::WindowServer& windowServer = services_.fullscreen->windowServer;
    platform::asyncThenMain(
        services_.fullscreen->probeQueue, services_.scheduler, lifetime_.token(),
        [&reader, &windowServer, pid = request.pid, frame = *frame] {
            return fullscreenprobes::probeFocusedWindow(reader, windowServer, pid, frame);
        },
        [this, request](FullscreenProbeOutcome outcome) { completeProbe(request, outcome); });
}

void FullscreenRouting::completeProbe(const ProbeRequest& request, const FullscreenProbeOutcome& outcome) {
    if (services_.unit.suspended)
        return;
    if (probeGeneration_ != request.probeGeneration) {
        // Only its final check ends a hold, and every other verdict is set aside until then: the last one,
        // overtaken by a later probe (the periodic recheck's), is asked again, or the panels would stay away.
        if (request.holdFinal && request.probeGeneration == lastHoldFinalProbe_ && spaceHold_ &&
            request.holdGeneration == spaceHold_->generation && !spaceHoldTimer_.isActive())
            startProbe(request.source, true, false, request.holdGeneration, request.pid);
        return;
    }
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
    applyVerdict(Verdict{
        .fullscreen = verdict,
        .source = label,
        .transactionGeneration = request.transactionGeneration,
        .pid = request.pid,
        .screenCGFrame = request.screenCGFrame,
        .holdGeneration = request.holdGeneration,
        .holdFinal = request.holdFinal,
        .spaceIntentFinal = request.spaceIntentFinal,
    });
    if (outcome.overlayWindowID &&
        services_.visibility.state().hideReasons.contains(PanelVisibilityReason::fullscreen))
        startOverlayWindowWatch(*outcome.overlayWindowID);
    else
        stopOverlayWindowWatch();
}

bool FullscreenRouting::applySpaceIntentRules(const Verdict& verdict) {
    if (!spaceIntentGeneration_)
        return false;
    const std::uint64_t generation = *spaceIntentGeneration_;
    if (verdict.fullscreen) {
        confirmSpaceSwitchIntent(generation, verdict.source);
        return true;
    }
    if (verdict.source == "space-cg") {
        if (!spaceIntentVerdictTimer_.isActive())
            spaceIntentVerdictTimer_ = services_.scheduler.after(
                kSpaceIntentVerdictDelay, [this, generation] { handleSpaceIntentVerdictTimer(generation); });
        return true;
    }
    if (verdict.spaceIntentFinal) {
        cancelSpaceSwitchIntent(generation, "space-windowed");
        return false;
    }
    return true;
}

void FullscreenRouting::applyVerdict(const Verdict& verdict) {
    if (applySpaceIntentRules(verdict))
        return;
    if (spaceHold_) {
        if (verdict.holdGeneration != spaceHold_->generation || !verdict.holdFinal)
            return;
        endSpaceHold(spaceHold_->generation);
    } else if (verdict.holdGeneration) {
        return;
    }
    PanelVisibility& visibility = services_.visibility;
    if (verdict.fullscreen) {
        if (intentTransaction_) {
            const auto transaction = *intentTransaction_;
            if (verdict.pid != transaction.pid || verdict.transactionGeneration != transaction.generation ||
                verdict.screenCGFrame != transaction.screenCGFrame || !intentContextHolds(transaction))
                return;
            if (visibility.state().fullscreenTransitionGeneration != transaction.generation)
                return;
            visibility.clearFullscreenTransition();
            visibility.setHiddenForFullscreen(true);
            clearIntentTransaction();
            intentLogger_.notice("confirmed source={} generation={}",
                                 {pub(verdict.source), pub(std::to_string(transaction.generation))});
        } else {
            visibility.setHiddenForFullscreen(true);
        }
        closeAccessories();
    } else {
        if (intentTransaction_)
            return;
        visibility.setHiddenForFullscreen(false);
    }
    diagnosticSource_ = verdict.source;
    diagnosticVerdict_ = verdict.fullscreen;
    visibility.refresh();
    logState(verdict.fullscreen, verdict.source);
}

void FullscreenRouting::logState(bool active, const std::string& source) const {
    const auto& hideReasons = services_.visibility.state().hideReasons;
    std::string reasons;
    for (const auto& [reason, name] :
         {std::pair{PanelVisibilityReason::fullscreen, "fullscreen"},
          std::pair{PanelVisibilityReason::fullscreenTransitionPending, "pending"},
          std::pair{PanelVisibilityReason::edgeAutoHide, "edge"}})
        if (hideReasons.contains(reason))
            reasons += (reasons.empty() ? "" : "+") + std::string(name);
    logger_.info("[fullscreen] active={} source={} reasons={} pid={}",
                 {pub(active ? "1" : "0"), pub(source), pub(reasons.empty() ? "none" : reasons),
                  pub(std::to_string(lastActiveApplicationPID_.value_or(-1)))});
}

// ---- The overlay window watch: a window that fills the display without being in native full screen

void FullscreenRouting::startOverlayWindowWatch(platform::WindowNumber window) {
    if (!isEnabled(EnvironmentSwitch::overlayWindowWatch, services_.environment))
        return;
    if (overlayWindowWatchID_ == window && overlayWindowWatchTimer_.isActive())
        return;
    stopOverlayWindowWatch();
    overlayWindowWatchID_ = window;
    overlayWindowWatchTimer_ =
        services_.scheduler.every(kOverlayWindowWatchInterval, [this] { checkOverlayWindow(); });
}

void FullscreenRouting::stopOverlayWindowWatch() {
    overlayWindowWatchTimer_.cancel();
    overlayWindowWatchID_.reset();
}

void FullscreenRouting::checkOverlayWindow() {
    const auto frame = panelScreenCGFrame();
    if (!overlayWindowWatchID_ ||
        !services_.visibility.state().hideReasons.contains(PanelVisibilityReason::fullscreen) || !frame ||
        !services_.fullscreen) {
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
    if (services_.unit.dock)
        startProbe("overlay-gone-ax", false, false, std::nullopt);
}

// ---- Teardown

void FullscreenRouting::teardown() {
    if (intentTransaction_)
        cancelIntent(intentTransaction_->generation, "teardown");
    clearIntentTransaction();
    clearSpaceSwitchIntent();
    spaceIntentFade_.cancel();
    spaceHoldTimer_.cancel();
    spaceHold_.reset();
    reconcileTimer_.cancel();
    workspaceObservations_.clear();
    stopOverlayWindowWatch();
    intentRoutingEnabled_ = false;
}

} // namespace wrenfold
